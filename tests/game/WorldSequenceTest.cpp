// The area sequence: the area the build world opens with, the step buttons, the slide, and the
// automatic advance after a completion.
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/game/WorldFixture.h"

namespace game {
namespace {

// Drives the build world inside the test process and checks which area is on screen, what is
// stored and when slides start and end. Prefs are written first, because the world picks its
// opening area and points from them as it is built. Tests then tap buttons, call the sequence
// directly or complete an area with RevealNext, and move time on with Seconds. Completing an area
// stores the next index at once, while the slide follows later, so stored and visible state are
// checked apart. The last test resizes the window and checks the camera, sky and canvas.
class WorldSequenceTest : public WorldTest {
 protected:
  // Each inner list is one area and holds the costs of its objects: {{100}, {100}} makes two areas
  // with one object each. With comingSoon, a placeholder follows the last of them.
  void StartWith(int points, const std::vector<std::vector<int>>& costs, bool comingSoon = false) {
    runtime.prefs().SetInt("PuzzleKey", points);
    Build(Areas(costs, comingSoon));
  }
  // Find has to return hidden objects too, since the tests ask this about buttons that are
  // switched off.
  bool Shown(const char* name) { return Find(name)->activeSelf(); }
  std::string OnScreen() { return area().managerID; }
};

TEST_F(WorldSequenceTest, TheFirstVisitOpensTheFirstAreaActiveWithOnlyTheWayForward) {
  StartWith(300, {{100}, {100}, {100}});
  EXPECT_EQ(OnScreen(), "Manager1");
  EXPECT_TRUE(area().isActive);
  EXPECT_EQ(runtime.prefs().GetInt("Manager1ObjectActive", 0), 1);
  EXPECT_FALSE(Shown("PreviousButton"));
  EXPECT_TRUE(Shown("NextButton"));
}

TEST_F(WorldSequenceTest, ABuildWorldOfOneAreaHasNoStepButtons) {
  StartWith(300, {{100}});
  EXPECT_FALSE(Shown("PreviousButton"));
  EXPECT_FALSE(Shown("NextButton"));
}

TEST_F(WorldSequenceTest, ACompletedAreaStoresTheNextAtOnceAndSlidesToItTwoSecondsLater) {
  StartWith(1000, {{100}, {100}, {100}});
  RevealNext();
  // Stored at once, counted and celebrated.
  EXPECT_EQ(runtime.prefs().GetInt("LastPrefabIndex", -1), 1);
  // The default of -1 can't be mistaken for a stored count, so a key that was never written fails
  // the check.
  EXPECT_EQ(runtime.prefs().GetInt("areasCompletedKey", -1), 1);
  EXPECT_EQ(runtime.prefs().GetInt("areasRemainingKey", -1), 2);
  EXPECT_TRUE(sequence().particleSystem1->isPlaying());
  EXPECT_TRUE(sequence().particleSystem2->isPlaying());
  // Nothing moves for two seconds, and the step buttons wait.
  Seconds(1.9f);
  EXPECT_FALSE(sequence().isMoving);
  // Both calls fall inside the two-second wait and must be ignored, or a step could run into the
  // slide that is already due.
  sequence().SpawnNextPrefab();
  sequence().SpawnPreviousPrefab();
  EXPECT_FALSE(sequence().isMoving);
  Seconds(0.2f);
  EXPECT_TRUE(sequence().isMoving);
  // No slide before: this one takes 1 + 0.3 s.
  Seconds(1.1f);
  // 1.9 + 0.2 + 1.1 = 3.2 s since the completion, so the slide that began at 2 s is 1.2 s old and
  // still short of 1.3. The next 0.2 s takes it past the end.
  EXPECT_TRUE(sequence().isMoving);
  Seconds(0.2f);
  EXPECT_FALSE(sequence().isMoving);
  EXPECT_EQ(OnScreen(), "Manager2");
  EXPECT_EQ(sequence().currentPrefabIndex, 1);
  // Entered from a completed area: open, and stored so.
  EXPECT_TRUE(area().isActive);
  EXPECT_TRUE(area().enabled());
  EXPECT_EQ(runtime.prefs().GetInt("Manager2ObjectActive", 0), 1);
  EXPECT_TRUE(Shown("PreviousButton"));
  EXPECT_FLOAT_EQ(sequence().moveDuration, PrefabManager::kSlideAfterFirst);
  // The incoming area comes to rest where the first one stood.
  EXPECT_NEAR(area().transform()->position().x, sequence().intintialPosition.x, 1e-4f);
}

TEST_F(WorldSequenceTest, AfterASlideTheAutomaticOneTakesSixTenths) {
  StartWith(1000, {{100}, {100}, {100}});
  Tap("NextButton");
  // The first slide by button needs the longer wait, the one back is over within 0.4 s. Each must
  // finish before the next action, as steps during a slide are ignored.
  Seconds(1.1f);
  Tap("PreviousButton");
  Seconds(0.4f);
  ASSERT_EQ(OnScreen(), "Manager1");
  RevealNext();
  Seconds(2.05f);
  EXPECT_TRUE(sequence().isMoving);
  // The slide starts 2 s after the completion, so it is about 0.05 s old before this wait, 0.55 s
  // after it and 0.7 s after the next, either side of 0.6.
  Seconds(0.5f);
  EXPECT_TRUE(sequence().isMoving);
  Seconds(0.15f);
  EXPECT_FALSE(sequence().isMoving);
  EXPECT_EQ(OnScreen(), "Manager2");
}

TEST_F(WorldSequenceTest, AStepDropsTheAreaNameInAgainAndThreeTapsOnPlusAddThreeThousandPointsAtOnce) {
  StartWith(300, {{100}, {100}});
  auto* banner = Find("AreaBanner")->GetComponent<engine::Animator>();
  auto* counter = Find("PointsCounter")->GetComponent<engine::Animator>();
  Tap("NextButton");
  EXPECT_EQ(banner->currentStateName(), "FadeAppear");
  for (int i = 0; i < 3; ++i) Tap("AddPointsButton");
  EXPECT_EQ(points(), 3300);
  EXPECT_EQ(Find("Points")->GetComponent<engine::Text>()->text, "3300");
  EXPECT_EQ(counter->currentStateName(), "Active");
  // Kept even by a player who leaves without building anything.
  EXPECT_EQ(runtime.prefs().GetInt("PuzzleKey", -1), 3300);
}

TEST_F(WorldSequenceTest, StepsDuringASlideAreIgnoredAndTheLastAreaHasNoWayOn) {
  StartWith(300, {{100}, {100}});
  Tap("NextButton");
  EXPECT_TRUE(sequence().isMoving);
  // The button goes as soon as the slide to the last area begins, not when it ends.
  EXPECT_FALSE(Shown("NextButton"));
  sequence().SpawnPreviousPrefab();
  sequence().SpawnNextPrefab();
  // The index already names the incoming area while it slides, and neither call changes it.
  EXPECT_EQ(sequence().currentPrefabIndex, 1);
  Seconds(1.1f);
  EXPECT_FALSE(sequence().isMoving);
  sequence().SpawnNextPrefab();
  EXPECT_FALSE(sequence().isMoving);
  EXPECT_TRUE(Shown("PreviousButton"));
  EXPECT_FALSE(Shown("NextButton"));
}

TEST_F(WorldSequenceTest, CompletingTheLastAreaCountsAndCelebratesWithoutASlide) {
  // Must be stored before StartWith, which builds the world: index 1 opens the second area
  // directly.
  runtime.prefs().SetInt("LastPrefabIndex", 1);
  StartWith(1000, {{100}, {100}});
  ASSERT_EQ(OnScreen(), "Manager2");
  RevealNext();
  // Longer than the 2 s wait plus a first automatic slide of 1.3 s, so a slide started by mistake
  // would have begun and changed the area by now.
  Seconds(3.5f);
  EXPECT_FALSE(sequence().isMoving);
  EXPECT_EQ(OnScreen(), "Manager2");
  EXPECT_EQ(runtime.prefs().GetInt("LastPrefabIndex", -1), 1);
  // The count is of completions, not of the index: the first area was passed over, so one is
  // completed and one of the two remains.
  EXPECT_EQ(runtime.prefs().GetInt("areasCompletedKey", -1), 1);
  EXPECT_EQ(runtime.prefs().GetInt("areasRemainingKey", -1), 1);
}

TEST_F(WorldSequenceTest, TheLastRealAreaGivesWayToTheComingSoonPlaceholderWhichNamesItself) {
  StartWith(1000, {{100}}, true);
  RevealNext();
  Seconds(3.5f);
  EXPECT_EQ(sequence().currentPrefabIndex, 1);
  // The placeholder carries no area manager, so the test reads the name label instead of
  // managerID.
  EXPECT_EQ(sequence().currentPrefabInstance->GetComponent<UnlockableObjectsManager>(), nullptr);
  EXPECT_EQ(Find("NameOfArea")->GetComponent<engine::Text>()->text, "Coming soon");
}

TEST_F(WorldSequenceTest, ComingBackAfterSteppingBackOpensTheStoredAreaNotTheOneLastViewed) {
  StartWith(1000, {{100}, {100}, {100}});
  RevealNext();
  Seconds(3.5f);
  ASSERT_EQ(OnScreen(), "Manager2");
  Tap("PreviousButton");
  Seconds(0.5f);
  ASSERT_EQ(OnScreen(), "Manager1");
  // The completion stored index 1 and the step back did not overwrite it, so the world opens again
  // on Manager2.
  Load();
  EXPECT_EQ(OnScreen(), "Manager2");
  EXPECT_TRUE(area().isActive);
}

TEST_F(WorldSequenceTest, AStoredAreaTheBuildDoesNotHaveOpensTheNearestOneWithAWarning) {
  runtime.prefs().SetInt("LastPrefabIndex", 9);
  // The capture has to exist before StartWith, because the warning is logged while the world is
  // being built.
  engine::LogCapture log;
  StartWith(300, {{100}, {100}});
  // With two areas the highest index is 1, so the stored 9 is brought down to it.
  EXPECT_EQ(sequence().currentPrefabIndex, 1);
  EXPECT_EQ(OnScreen(), "Manager2");
  bool warned = std::any_of(log.lines().begin(), log.lines().end(), [](const engine::LogLine& l) {
    return l.level == engine::LogLevel::Warning && l.text.find("LastPrefabIndex is 9") != std::string::npos;
  });
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class WorldViewTest : public WorldTest {};

TEST_F(WorldViewTest, AResizedWindowIsFramedAgainWithTheFootOfTheViewInPlace) {
  engine::Screen::SetSize(1080, 1920);
  Build(Areas({{100}}));
  auto* camera = Find("Main Camera")->GetComponent<engine::Camera>();
  auto* canvas = Find("Canvas")->GetComponent<engine::Canvas>();
  engine::Transform& sky = Find("BgColor")->transform();
  // orthographicSize is half the height of the view, so this is its lower edge. It is worked out
  // anew on each call and follows the camera.
  auto foot = [&] { return camera->transform()->position().y - camera->orthographicSize; };
  EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
  float footY = foot();
  EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight(), 0);

  // A taller phone sees more sky; the foot, where the buttons are, stays.
  engine::Screen::SetSize(1080, 2340);
  // The new size is taken up when a frame runs, so the checks wait for one.
  Frames(1);
  // Half the height is 4.5 * height / width, but not under 8: 1080 x 1920 gives exactly 8, 1080 x
  // 2340 gives 9.75, and 1920 x 1080 would give about 2.5 and so stays at 8.
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4.5f * 2340 / 1080);
  EXPECT_FLOAT_EQ(foot(), footY);
  EXPECT_FLOAT_EQ(sky.localScale().y, 2 * camera->orthographicSize);
  EXPECT_FLOAT_EQ(sky.position().y, camera->transform()->position().y);

  engine::Screen::SetSize(1920, 1080);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
  EXPECT_FLOAT_EQ(foot(), footY);
  // The canvas match goes from 0 in the upright window to 1 in the wide one.
  EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight(), 1);
}

}  // namespace
}  // namespace game

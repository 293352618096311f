// Holding the reveal button: how far the points reach, what they cost, what is stored, and how
// an area entered from an incomplete one stays locked.
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/game/PressFeel.h"
#include "tests/game/WorldFixture.h"

namespace game {
namespace {

using ::testing::AnyOf;
using ::testing::Eq;
using ::testing::FloatNear;

class WorldRevealTest : public WorldTest {
 protected:
  void StartWith(int points, const std::vector<std::vector<int>>& costs) {
    runtime.prefs().SetInt("PuzzleKey", points);
    Build(Areas(costs));
  }
  std::string ProgressText(int object) { return area().progressTexts[static_cast<size_t>(object)]->text; }
  float StoredHidden(int object) {
    return runtime.prefs().GetFloat("Manager1Object" + std::to_string(object) + "RevealPercentage", -1);
  }
};

TEST_F(WorldRevealTest, ThreeHundredPointsPayForThirtyPercentOfAThousandAndTheRevealStopsThereWhileHeld) {
  StartWith(300, {{1000, 2000}});
  // d = 0.3 and T = 0.6 s: a second of holding is plenty.
  Hold(60);
  EXPECT_THAT(hidden(0), FloatNear(0.7f, 0.02f));
  EXPECT_THAT(Parameter(0, "FillRate"), FloatNear(0.7f, 0.02f));
  EXPECT_THAT(ProgressText(0), AnyOf(Eq("30%"), Eq("31%")));
  EXPECT_EQ(points(), 0);
  EXPECT_FALSE(area().objectUnlockedStatus[0]);
  EXPECT_THAT(StoredHidden(0), FloatNear(0.7f, 0.02f));
  EXPECT_EQ(runtime.prefs().GetInt("PuzzleKey", -1), 0);
  // With nothing left to spend a press does nothing.
  Hold(30);
  EXPECT_THAT(hidden(0), FloatNear(0.7f, 0.02f));
}

TEST_F(WorldRevealTest, AHalfRevealedObjectCompletesInTheFrameThatPassesNinetyNinePercentAndTheNextOnePulses) {
  runtime.prefs().SetFloat("Manager1Object0RevealPercentage", 0.5f);
  StartWith(1000, {{400, 600}});
  // d = 0.5, T = 1 s, K = 200 points. Frames of 0.0332 s reach 99.6 % of T in the 30th.
  constexpr float kLongFrame = 0.0332f;
  Press();
  Frames(29, kLongFrame);
  EXPECT_GT(hidden(0), UnlockableObjectsManager::kRevealedBelow);
  Frames(1, kLongFrame);
  // Within the threshold of 0: revealed, and the draining stops short of the full 200.
  EXPECT_EQ(hidden(0), 0.0f);
  EXPECT_GE(points(), 800);
  EXPECT_LE(points(), 802);
  int drained = 1000 - points();
  Frames(1, kLongFrame);
  EXPECT_TRUE(area().objectUnlockedStatus[0]);
  EXPECT_EQ(StoredHidden(0), 0.0f);
  EXPECT_EQ(runtime.prefs().GetInt("Manager1Object0Unlocked", 0), 1);
  EXPECT_EQ(Parameter(0, "_ScaleOfObject"), UnlockableObjectsManager::kRevealedScale);
  // The next object swells to double its grain (the pulse has begun this frame) and settles
  // back over 0.6 s.
  EXPECT_GT(Parameter(1, "_ScaleOfObject"), 9.0f);
  EXPECT_LE(Parameter(1, "_ScaleOfObject"), 10.0f);
  Frames(10, kLongFrame);
  EXPECT_GT(Parameter(1, "_ScaleOfObject"), 5.0f);
  EXPECT_LT(Parameter(1, "_ScaleOfObject"), 10.0f);
  // Still held: the press reveals no further than its own object.
  Frames(20, kLongFrame);
  EXPECT_EQ(Parameter(1, "_ScaleOfObject"), 5.0f);
  EXPECT_EQ(hidden(1), 1.0f);
  EXPECT_EQ(1000 - points(), drained);
  Release();
  EXPECT_EQ(runtime.prefs().GetInt("PuzzleKey", -1), points());
}

TEST_F(WorldRevealTest, ReleasingAfterAQuarterKeepsAQuarterStoredAndTheNextPressGoesOnFromThere) {
  StartWith(1000, {{1000, 1500}});
  // d = 1, T = 2 s, K = 1000: a quarter is 30 frames.
  Hold(30);
  EXPECT_THAT(hidden(0), FloatNear(0.75f, 1e-4f));
  EXPECT_EQ(points(), 750);
  EXPECT_THAT(StoredHidden(0), FloatNear(0.75f, 1e-4f));
  EXPECT_EQ(runtime.prefs().GetInt("PuzzleKey", -1), 750);
  EXPECT_THAT(area().overallProgressBar->value(), FloatNear(0.125f, 1e-4f));
  // 750 points pay for the remaining 0.75 of a cost of 1000, in 1.5 s.
  Hold(100);
  EXPECT_TRUE(area().objectUnlockedStatus[0]);
  EXPECT_EQ(hidden(0), 0.0f);
  EXPECT_EQ(points(), 0);
}

TEST_F(WorldRevealTest, PartialRevealsAndSpentPointsComeBackOnTheNextVisit) {
  StartWith(2000, {{400, 1000, 1500}});
  RevealNext();
  Hold(30);
  int left = points();
  float partly = hidden(1);
  ASSERT_GT(partly, 0.1f);
  ASSERT_LT(partly, 0.9f);

  Load();
  EXPECT_TRUE(area().objectUnlockedStatus[0]);
  EXPECT_FALSE(area().objectUnlockedStatus[1]);
  EXPECT_FLOAT_EQ(hidden(1), partly);
  EXPECT_FLOAT_EQ(Parameter(1, "FillRate"), partly);
  EXPECT_EQ(Parameter(0, "FillRate"), 0.0f);
  EXPECT_EQ(points(), left);
  // Only the object being worked on shows its share.
  EXPECT_FALSE(area().progressTexts[0]->gameObject()->activeInHierarchy());
  EXPECT_TRUE(area().progressTexts[1]->gameObject()->activeInHierarchy());
  EXPECT_FALSE(area().progressTexts[2]->gameObject()->activeInHierarchy());
  EXPECT_FLOAT_EQ(area().overallProgressBar->value(), (1 + (1 - partly)) / 3);
}

TEST_F(WorldRevealTest, TheLastObjectCompletesTheAreaOnceHidesTheBarAndGreysTheButton) {
  StartWith(1000, {{100, 200}, {100}});
  auto* bar = Find("OverallProgressBar")->GetComponent<engine::CanvasGroup>();
  auto* button = Find("RevealButton")->GetComponent<engine::Button>();
  EXPECT_EQ(bar->alpha, 1.0f);
  EXPECT_TRUE(button->interactable);
  RevealNext();
  RevealNext();
  EXPECT_TRUE(area().allObjectsRevealed);
  EXPECT_EQ(bar->alpha, 0.0f);
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(runtime.prefs().GetInt("areasCompletedKey", 0), 1);
  EXPECT_EQ(sequence().areasCompleted, 1);
  // A press on a finished area does nothing more.
  area().OnRevealButtonPressed();
  Frames(5);
  EXPECT_EQ(sequence().areasCompleted, 1);
  EXPECT_EQ(points(), 700);
}

TEST_F(WorldRevealTest, TheRevealButtonFeelsLikeEveryOtherButtonUnderTheFingerUntilItGreys) {
  engine::RecordingMixer& mixer = engine::Audio::UseRecordingMixer();
  StartWith(1000, {{100, 200}});
  engine::GameObject* button = Find("RevealButton");
  EXPECT_EQ(FeelPress(runtime, mixer, *button), kButtonFeel);
  EXPECT_LT(hidden(0), 1.0f) << "and the press still reveals";
  RevealNext();
  RevealNext();
  ASSERT_TRUE(area().allObjectsRevealed);
  EXPECT_EQ(FeelPress(runtime, mixer, *button), (PressFeel{1, 1, 0})) << "a greyed button does not pretend";
}

TEST_F(WorldRevealTest, AnAreaEnteredFromAnIncompleteOneIsLockedDarkAndIgnoresPresses) {
  StartWith(1000, {{100, 200}, {100, 300}});
  RevealNext();
  Tap("NextButton");
  // The first slide takes a second; the area left behind goes at its end.
  Seconds(1.2f);
  UnlockableObjectsManager& locked = area();
  EXPECT_EQ(locked.managerID, "Manager2");
  EXPECT_FALSE(locked.isActive);
  EXPECT_FALSE(locked.enabled());
  for (auto& object : locked.unlockableObjects) EXPECT_FALSE(object.gameObject->activeSelf());
  auto* place = locked.gameObject()->transform().Find("Place")->gameObject()->GetComponent<engine::Renderer>();
  EXPECT_FLOAT_EQ(place->material()->GetFloat("_Unlocked"), UnlockableObjectsManager::kLockedLook);
  EXPECT_EQ(runtime.prefs().GetInt("Manager2ObjectActive", -1), 0);
  int before = points();
  Hold(60);
  EXPECT_EQ(points(), before);
  EXPECT_EQ(hidden(0), 1.0f);
  // Stepping does not move the area the build world opens with.
  EXPECT_FALSE(runtime.prefs().HasKey("LastPrefabIndex"));
}

TEST_F(WorldRevealTest, StoredValuesThatAreNoFractionsReadAsTheNearestFractionWithAWarning) {
  runtime.prefs().SetFloat("Manager1Object0RevealPercentage", 7.5f);
  runtime.prefs().SetFloat("Manager1Object1RevealPercentage", -2.0f);
  engine::LogCapture log;
  StartWith(100, {{100, 100, 100}});
  EXPECT_EQ(hidden(0), 1.0f);
  EXPECT_EQ(hidden(1), 0.0f);
  EXPECT_EQ(hidden(2), 1.0f);
  int warnings = static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [](const engine::LogLine& l) {
    return l.level == engine::LogLevel::Warning && l.text.find("RevealPercentage") != std::string::npos;
  }));
  EXPECT_EQ(warnings, 2);
}

}  // namespace
}  // namespace game

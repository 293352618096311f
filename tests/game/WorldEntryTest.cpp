// The game scene's side of the build world: when its entry and reminder dot show, the puzzle
// rewards that merges no longer pay, and the way there and back through the menu's fade.
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/field/MergeManager.h"
#include "game/shell/MainMenu.h"
#include "game/world/BaseManager.h"
#include "game/world/PlayerPointsManager.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

class WorldEntryTest : public ShellTest {
 protected:
  bool Shown(const std::string& name) { return Find(name)->activeInHierarchy(); }
  // Reads the object's own flag and ignores its parents. That lets the first case below expect the
  // dot to be on while the entry is off.
  bool SelfShown(const std::string& name) { return Find(name)->activeSelf(); }
};

// The entry depends on the two switches alone, the dot on progress and points alone. The cases sit
// at the edges: one area left with a single point keeps the dot, while zero points or no area left
// removes it.
TEST_F(WorldEntryTest, TheEntryShowsInTheJapaneseVariantOrWithBuildFirstAndItsDotWhileAreasAndPointsRemain) {
  struct Case {
    int japanOn, buildFirst, completed, points;
    bool entry, dot;
  };
  // Taken from the loaded content, so the completed and nearly completed cases follow the world
  // when areas are added.
  const int areas = World()->content().RevealableAreaCount();
  const Case cases[] = {
      {0, 0, 0, 300, false, true},   {1, 0, 0, 300, true, true},      {0, 1, 0, 300, true, true},
      {1, 1, 0, 0, true, false},     {0, 1, areas, 300, true, false}, {0, 1, areas - 1, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "JapanOn " << c.japanOn << " BuildFirst " << c.buildFirst << " completed "
                                    << c.completed << " points " << c.points);
    // All four values are stored before the scene loads, so each case starts a fresh scene from
    // them.
    runtime.prefs().SetInt("JapanOn", c.japanOn);
    runtime.prefs().SetInt("BuildFirst", c.buildFirst);
    runtime.prefs().SetInt("areasCompletedKey", c.completed);
    runtime.prefs().SetInt("PuzzleKey", c.points);
    LoadGameScene();
    EXPECT_EQ(SelfShown("BuildButton"), c.entry);
    EXPECT_EQ(SelfShown("PuzzleBadge"), c.entry);
    EXPECT_EQ(SelfShown("BuildDot"), c.dot);
  }
}

// No point total is stored by this test, so the 300 expected on the badge is the balance a player
// starts with here.
TEST_F(WorldEntryTest, MergesInTheGameScenePayNoPuzzlePointsAndTheirCounterGoes) {
  runtime.prefs().SetInt("BuildFirst", 1);
  LoadGameScene();
  EXPECT_TRUE(MergeManager::Instance->noRewardPuzzle);
  EXPECT_FALSE(SelfShown("PuzzleCounter"));
  // The points there are to spend show on the entry.
  EXPECT_EQ(Find("PuzzleBadge")->transform().Find("Puzzles")->gameObject()->GetComponent<engine::Text>()->text, "300");
}

TEST_F(WorldEntryTest, TheEntryLeadsToTheBuildWorldBehindTheFadeAndTheBackButtonReturns) {
  runtime.prefs().SetInt("BuildFirst", 1);
  runtime.prefs().SetInt("PuzzleKey", 1234);
  runtime.scenes().LoadScene(kLoaderSceneIndex);
  // Waits for the loader to hand over, but for at most 120 frames, so a scene that never arrives
  // ends in a failed check instead of a hang.
  for (int i = 0; i < 120 && runtime.scenes().activeBuildIndex() != kGameSceneIndex; ++i) Frames(1);
  Seconds(0.5f);
  Tap("BuildButton");
  for (int i = 0; i < 120 && runtime.scenes().activeBuildIndex() != kBuildWorldSceneIndex; ++i) Frames(1);
  // Stops here if the scene did not change, since the lookups below need the build world's
  // objects.
  ASSERT_EQ(runtime.scenes().activeScene()->name(), kBuildWorldSceneName);
  // On the first frame of the new scene the fade still covers it; half a second later it must be
  // gone. The menu is reached through the same Instance as before, so it has to survive the scene
  // change.
  EXPECT_TRUE(MainMenu::Instance->fadeCanvas->gameObject()->activeSelf());
  Seconds(0.5f);
  EXPECT_FALSE(MainMenu::Instance->fadeCanvas->gameObject()->activeSelf());
  EXPECT_EQ(PlayerPointsManager::Instance->currentPoints, 1234);
  EXPECT_EQ(Find("Points")->GetComponent<engine::Text>()->text, "1234");
  Tap("BackButton");
  for (int i = 0; i < 120 && runtime.scenes().activeBuildIndex() != kGameSceneIndex; ++i) Frames(1);
  EXPECT_EQ(runtime.scenes().activeBuildIndex(), kGameSceneIndex);
}

TEST_F(WorldEntryTest, AnEntryToASceneTheBuildDoesNotHaveLeavesTheScreenUncovered) {
  runtime.scenes().LoadScene(kLoaderSceneIndex);
  for (int i = 0; i < 120 && runtime.scenes().activeBuildIndex() != kGameSceneIndex; ++i) Frames(1);
  // Captures from here on, so that messages from loading the scenes are not mistaken for the error
  // about the scene index.
  engine::LogCapture log;
  BaseManager::Instance->BuilWorld(7);
  // Long enough for a fade that had begun to end; the player must be left in the game scene with
  // nothing over it.
  Seconds(0.5f);
  EXPECT_EQ(runtime.scenes().activeBuildIndex(), kGameSceneIndex);
  EXPECT_FALSE(MainMenu::Instance->fadeCanvas->gameObject()->activeSelf());
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back().level, engine::LogLevel::Error);
}

}  // namespace
}  // namespace game

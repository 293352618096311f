/*
 * Runs a ScoreManager in a small scene without a field or a match: merges, defeats and mode
 * changes are raised as the static events it listens to. A merge adds points and rewrites the
 * labels, and passing a mark reports to the points tasks; a defeat stores the best scores and
 * reports to the tasks once more. Stored values must be written before Start, since the manager
 * reads them when the scene loads. Several tests set the score directly, just below a mark or a
 * best score, so that a single event decides the outcome.
 */
#include "game/economy/ScoreManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/economy/ModesManager.h"
#include "game/field/MergeManager.h"
#include "game/match/GameManager.h"
#include "game/tasks/AchievementManager.h"
#include "tests/game/ScratchPrefs.h"

namespace game {
namespace {

// A score keeper with its labels and, unless told otherwise, a task store holding one task of
// each id the score reports, with goals out of reach.
class ScoreTest : public ::testing::Test {
 protected:
  ScoreTest() {
    engine::Log::SetConsoleEnabled(false);
    runtime.SetPrefs(scratchPrefs.Open());
  }
  // The scene goes first, while the runtime and its store still exist for the components being
  // destroyed. The console switch is global and is turned on again for other tests.
  ~ScoreTest() override {
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  void Start(bool withTasks = true) {
    // The scene is built inside the load, so score stays null until Start has run.
    runtime.scenes().Register(1, "Score", [this, withTasks](engine::Scene& s) {
      score = s.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
      score->gameScoreText = s.CreateObject("Score")->AddComponent<engine::Text>();
      score->gameScoreTextGameOver = s.CreateObject("ScoreGameOver")->AddComponent<engine::Text>();
      score->menuBestScoreText = s.CreateObject("Best")->AddComponent<engine::Text>();
      // Leaving here gives a scene with no AchievementManager, in which the reports have nowhere
      // to go.
      if (!withTasks) return;
      auto* store = s.CreateObject("Tasks")->AddComponent<AchievementManager>();
      for (const char* id : {"points", "points7", "mode", "mode7"})
        store->achievements.push_back({.achievementName = std::string("task ") + id, .currency = id, .goal = 1000000});
    });
    runtime.scenes().LoadScene(1);
    runtime.RunFrame(1.0f / 60.0f);
  }
  void Merge(FruitType produced) { MergeManager::onMergeProcessed.Raise(produced, engine::Vec2(0.3f, -1.0f)); }
  void Lose() { GameManager::onGameStateChanged.Raise(GameState::Gameover); }
  // Gives -1 for an id no task has, which a task without progress, at 0, cannot be mistaken for.
  // It needs the task store, so it does not work after Start(false).
  int Progress(const std::string& id) {
    for (const auto& a : AchievementManager::instance->achievements)
      if (a.currency == id) return a.currentProgress;
    return -1;
  }
  engine::PrefsStore& prefs() { return runtime.prefs(); }

  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  ScoreManager* score = nullptr;
};

TEST_F(ScoreTest, AMergeScoresFromTheTableBySizeProduced) {
  // Sizes 1 to 10 follow n(n+1)/2, as in 4 * 5 / 2 = 10, but size 11 gives 65 and not 66, so the
  // table cannot be replaced by the formula. The smallest size and the last one give nothing.
  const int expected[kFruitTypeCount] = {0, 1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 65, 0};
  for (int size = 0; size < kFruitTypeCount; ++size)
    EXPECT_EQ(ScoreManager::PointsFor(static_cast<FruitType>(size)), expected[size]) << "size " << size;

  Start();
  EXPECT_EQ(score->gameScoreText->text, "0");
  Merge(FruitType::Doispe);
  Merge(FruitType::Doi);
  // 65 for the first merge and 1 for the second.
  EXPECT_EQ(score->ReturnScore(), 66);
  // Nothing for the pair that closes the line of sizes, but the labels are written again.
  score->gameScoreText->text = "stale";
  Merge(FruitType::Unu);
  Merge(FruitType::Treispe);
  EXPECT_EQ(score->ReturnScore(), 66);
  EXPECT_EQ(score->gameScoreText->text, "66");
  EXPECT_EQ(score->gameScoreTextGameOver->text, "66");
}

TEST_F(ScoreTest, EachMarkReportsThePointsTasksOnceWhenTheScoreReachesIt) {
  Start();
  score->score = 2990;
  Merge(FruitType::Cinci);  // exactly 3000
  EXPECT_EQ(Progress("points"), 3000);
  EXPECT_EQ(Progress("points7"), 3000);
  // 20 merges of 65 add 1300 to the 3000. The progress stays at 3000 because tasks hear of the
  // score at a mark, not at each merge.
  for (int i = 0; i < 20; ++i) Merge(FruitType::Doispe);  // 4300: no mark
  EXPECT_EQ(Progress("points"), 3000);
  // A flag still true means that its mark has not been reported yet.
  EXPECT_TRUE(score->points5000);

  score->score = 4990;
  Merge(FruitType::Cinci);
  EXPECT_EQ(Progress("points"), 5000);
  score->score = 9950;
  Merge(FruitType::Doispe);
  // 9950 and 65 make 10015: the task gets the score reached, not the mark it passed. The next
  // merge makes 10080 and is not reported.
  EXPECT_EQ(Progress("points"), 10015);
  Merge(FruitType::Doispe);
  EXPECT_EQ(Progress("points"), 10015);
  EXPECT_FALSE(score->points2500 || score->points5000 || score->points10000);
}

TEST_F(ScoreTest, OnlyAScoreAboveABestScoreIsStoredAndAModeIsCountedOncePerMatch) {
  prefs().SetInt("bestScoreKey", 100);
  prefs().SetInt("newBestScoreKey", 40);
  prefs().SetInt("Modes", 7);
  Start();
  EXPECT_EQ(score->menuBestScoreText->text, "100");

  score->score = 40;  // ties the period's best, below the best ever
  // With the keys gone, any write shows as a key that exists again. The score of 40 equals one
  // best and is below the other, so neither may come back.
  prefs().DeleteKey("bestScoreKey");
  prefs().DeleteKey("newBestScoreKey");
  Lose();
  EXPECT_FALSE(prefs().HasKey("bestScoreKey"));
  EXPECT_FALSE(prefs().HasKey("newBestScoreKey"));

  score->score = 70;  // a revived match lost again
  Lose();
  EXPECT_EQ(prefs().GetInt("newBestScoreKey", 0), 70);
  // The 100 was deleted from the store above and this match made 70, so the value comes from the
  // best score the manager holds in memory.
  EXPECT_EQ(prefs().GetInt("bestScoreKey", 0), 100);
  EXPECT_EQ(score->menuBestScoreText->text, "100");

  score->score = 150;
  Lose();
  EXPECT_EQ(prefs().GetInt("bestScoreKey", 0), 150);
  EXPECT_EQ(prefs().GetInt("newBestScoreKey", 0), 150);
  EXPECT_EQ(score->menuBestScoreText->text, "150");

  // Three defeats in one match, as after revives, count as one match played in the mode.
  EXPECT_EQ(Progress("mode"), 1);
  EXPECT_EQ(Progress("mode7"), 1);
  // At the end the mode's points task gets the match score, the general one the period's best;
  // both are stored.
  EXPECT_EQ(Progress("points7"), 150);
  // The period's best is 150 as well here, so both points tasks show the same number; the next
  // test tells them apart.
  EXPECT_EQ(prefs().GetInt("task points_progress", 0), 150);
  EXPECT_EQ(prefs().GetInt("task mode7_progress", 0), 1);
}

TEST_F(ScoreTest, TheGeneralPointsTaskGetsThePeriodsBestAtTheEnd) {
  prefs().SetInt("newBestScoreKey", 900);
  Start();
  score->score = 300;
  Lose();
  EXPECT_EQ(Progress("points7"), 300);
  // The match made 300, below the stored best of 900, so the two tasks receive different values.
  EXPECT_EQ(Progress("points"), 900);
}

TEST_F(ScoreTest, WithoutTaskStoreOrLeaderboardTheScoreStillCountsAndIsStored) {
  Start(false);
  Merge(FruitType::Zece);
  // Set above the 3000 mark so that the next merge, worth 1, goes through a report although there
  // is no task store.
  score->score = 3050;
  Merge(FruitType::Doi);
  Lose();
  EXPECT_EQ(prefs().GetInt("bestScoreKey", 0), 3051);
  EXPECT_EQ(score->menuBestScoreText->text, "3051");
}

TEST_F(ScoreTest, TheModeIndexIsReadAtStartAndOnEveryModeChange) {
  Start();
  // No mode was stored before the start, so 7 is the default.
  EXPECT_EQ(score->currentModeIndex, 7);
  prefs().SetInt("Modes", 3);
  // The event carries no mode, so the new one has to be in the store before it is raised.
  ModesManager::onModeChange.Raise();
  EXPECT_EQ(score->currentModeIndex, 3);
}

TEST_F(ScoreTest, TheEndOfTheTaskPeriodClearsItsBestScore) {
  prefs().SetInt("newBestScoreKey", 500);
  Start();
  score->ResetNewBestScore();
  EXPECT_EQ(score->newBestScore, 0);
  // The default of -1 tells a stored 0 from a missing key: the best score is overwritten, not
  // deleted.
  EXPECT_EQ(prefs().GetInt("newBestScoreKey", -1), 0);
}

}  // namespace
}  // namespace game

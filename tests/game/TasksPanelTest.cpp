/*
 * Opens the task panel over a working store, wallet and period timer and checks its rows, summary,
 * marker and payouts. The fixture writes the stored keys first and then loads a scene that reads
 * them, so the panel starts from saved tasks as it would after a restart. Tests act through the
 * panel's toggle functions and the rows' click callbacks, then read the outcome from the row
 * texts, the wallet and the stored values. The clock starts two seconds before midnight, so a few
 * seconds of frames are enough to reach the next day.
 */
#include "game/shell/AchievementUIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinReward.h"
#include "game/economy/CollectablesManager.h"
#include "game/tasks/AchievementManager.h"
#include "game/tasks/WeeklyTimer.h"
#include "tests/game/ScratchPrefs.h"

namespace game {
namespace {

// A row with the parts the panel fills in by name.
std::unique_ptr<engine::GameObject> MakeRow() {
  // The child names are the contract with the panel and with Rows() below: both look parts up by
  // name, so renaming one here breaks the lookup.
  auto row = engine::MakeTemplate("Row");
  row->AddComponent<engine::RectTransform>();
  row->AddComponent<engine::Button>();
  for (const char* name : {"AchievementName", "AchievementDescription", "Collected"})
    row->CreateChild(name)->AddComponent<engine::Text>();
  row->CreateChild("CompletedImage");
  row->CreateChild("Coins")->CreateChild("CoinsReward")->AddComponent<engine::Text>();
  row->SetActive(false);
  return row;
}

// The coin reward the panel copies for each claim: one coin that flies.
std::unique_ptr<engine::GameObject> MakeClaimReward() {
  auto reward = engine::MakeTemplate("ClaimReward");
  engine::GameObject* hold = reward->CreateChild("CoinHold");
  reward->AddComponent<CoinReward>()->coinHold = hold;
  hold->CreateChild("Coin")->AddComponent<engine::Image>();
  return reward;
}

// Tasks A (claimable), B (open), C (claimed), D (claimable) in the store, the panel over them, the
// wallet its claims pay into and the period timer, under a clock the test sets.
class TasksPanelTest : public ::testing::Test {
 protected:
  // The order matters: the preferences must be in place before done() writes to them, and the keys
  // must be written before the scene loads, because the store reads them when it starts. B gets no
  // keys and so stays open.
  TasksPanelTest() {
    engine::Log::SetConsoleEnabled(false);
    runtime.SetPrefs(scratchPrefs.Open());
    runtime.services().SetClock(std::make_unique<engine::SetLocalClock>(*engine::ParseLocalTime("2024-03-10T23:59:58")));
    auto done = [](const char* name) {
      AchievementManager::CompletedKey(name).Set(true);
      AchievementManager::ProgressKey(name).Set(1);
    };
    done("A");
    done("C");
    AchievementManager::CollectedKey("C").Set(true);
    done("D");
    // This runs at LoadScene, not here, and fills the fixture's raw pointers with objects the
    // scene owns; they are valid until the scene is unloaded.
    runtime.scenes().Register(1, "Tasks", [this](engine::Scene& s) {
      wallet = s.CreateObject("CollectablesManager")->AddComponent<CollectablesManager>();
      store = s.CreateObject("Store")->AddComponent<AchievementManager>();
      // Each task has an id of its own, so B cannot catch up with a completed task when the store
      // starts.
      for (const char* name : {"A", "B", "C", "D"})
        store->achievements.push_back({.achievementName = name, .currency = std::string("id") + name, .coinsToReward = 10});
      // The timer must wait for the panel to open it; the last test depends on this.
      s.CreateObject("WeeklyTimer")->AddComponent<WeeklyTimer>()->autoStart = false;
      redDot = s.CreateObject("RedDot");
      list = s.CreateObject("List")->AddComponent<engine::RectTransform>();
      panelObject = s.CreateObject("TasksPanel");
      panel = s.CreateObject("Panel")->AddComponent<AchievementUIManager>();
      panel->achievementUIPrefab = row_.get();
      panel->achievementListParent = &list->gameObject()->transform();
      panel->achievementListContent = list;
      panel->achievementPanel = panelObject;
      panel->redDot = redDot;
      panel->rewardCoinsObj = claimReward_.get();
      panel->rewardCoinsTarget = s.CreateObject("CoinCounter");
      summary = s.CreateObject("Summary")->AddComponent<engine::Text>();
      panel->achievementSummaryText = summary;
    });
    // Loading alone does not start the components. The frame of length 0 does, without bringing
    // midnight closer.
    runtime.scenes().LoadScene(1);
    runtime.RunFrame(0);
  }
  // The scene goes first, while the row and reward templates its panel points to still exist.
  ~TasksPanelTest() override {
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  // The rows as shown: name and the claim caption, if any.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    engine::GameObject* parent = list->gameObject();
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::GameObject* row = parent->child(i);
      if (!row->activeSelf()) continue;
      std::string shown = row->FindDescendant("AchievementName")->GetComponent<engine::Text>()->text;
      engine::GameObject* collected = row->FindDescendant("Collected");
      if (collected->activeSelf()) shown += " " + collected->GetComponent<engine::Text>()->text;
      rows.push_back(shown);
    }
    return rows;
  }
  // Invokes the click directly, without pointer input. rowIndex counts only active rows from 0,
  // the same numbering as Rows(), and must name an existing one.
  void Claim(int rowIndex) {
    std::vector<engine::GameObject*> shown;
    for (int i = 0; i < list->gameObject()->childCount(); ++i)
      if (list->gameObject()->child(i)->activeSelf()) shown.push_back(list->gameObject()->child(i));
    shown[static_cast<size_t>(rowIndex)]->GetComponent<engine::Button>()->onClick.Invoke();
  }
  void RunSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) runtime.RunFrame(1.0f / 60.0f);
  }

  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  CollectablesManager* wallet = nullptr;
  AchievementManager* store = nullptr;
  AchievementUIManager* panel = nullptr;
  engine::GameObject* redDot = nullptr;
  engine::GameObject* panelObject = nullptr;
  engine::RectTransform* list = nullptr;
  engine::Text* summary = nullptr;

 private:
  // Built before the constructor body runs, so both templates exist by the time the scene is
  // loaded.
  std::unique_ptr<engine::GameObject> row_ = MakeRow();
  std::unique_ptr<engine::GameObject> claimReward_ = MakeClaimReward();
};

TEST_F(TasksPanelTest, ClaimableTasksComeFirstThenOpenThenClaimed) {
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_TRUE(redDot->activeSelf());
  panel->ToggleAchievementPanelOn();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A CLAIM", "D CLAIM", "B", "C CLAIMED"}));
  // Claimed tasks still count as completed: A, C and D make 3 of 4.
  EXPECT_EQ(summary->text, "3/4");
  EXPECT_EQ(list->sizeDelta().y, 4 * 290.0f);
}

TEST_F(TasksPanelTest, ClaimingShowsClaimedInPlaceAndTheLastClaimHidesTheMarker) {
  panel->ToggleAchievementPanelOn();
  Claim(0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A CLAIMED", "D CLAIM", "B", "C CLAIMED"}));
  EXPECT_TRUE(runtime.prefs().GetInt("A_isCollected", 0) == 1);
  EXPECT_TRUE(redDot->activeSelf());
  // The claimed row keeps its place, so this presses A again and must change nothing. D is still
  // at index 1 for the next claim.
  Claim(0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A CLAIMED", "D CLAIM", "B", "C CLAIMED"}));
  Claim(1);
  EXPECT_FALSE(redDot->activeSelf());
  runtime.RunFrame(0);
  // Nothing is claimable now: the store's order.
  panel->ToggleAchievementPanelOn();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A CLAIMED", "B", "C CLAIMED", "D CLAIMED"}));
}

TEST_F(TasksPanelTest, AClaimsCoinsFlyFromItsRowAndAreStoredWithTheClaimBeforeTheyLand) {
  panel->ToggleAchievementPanelOn();
  // Opened by the panel controller in the game; here by hand.
  panelObject->SetActive(true);
  Claim(0);
  auto* flight = panelObject->GetComponentInChildren<CoinReward>();
  ASSERT_NE(flight, nullptr);
  EXPECT_TRUE(flight->rewardInstantiated);
  // The task pays 10 on top of the 200 the wallet held, and the total is right as soon as the row
  // is pressed.
  EXPECT_EQ(wallet->ReturnCoins(), 210);
  runtime.RunFrame(1.0f / 60.0f);
  // A quit while the coins are in the air loses neither the claim nor its coins.
  engine::PrefsStore stored(scratchPrefs.path(), engine::PrefsAccess::ReadOnly);
  // Read through a second store opened on the same file, so these are the values on disk and not
  // those held in memory.
  EXPECT_EQ(stored.GetInt("Coins", 0), 210);
  EXPECT_EQ(stored.GetInt("A_isCollected", 0), 1);
  RunSeconds(1.0f);
  EXPECT_TRUE(flight->coinHold->activeSelf());
  // Still 210 a second later: the flight is only for show and must not pay a second time.
  EXPECT_EQ(wallet->ReturnCoins(), 210);
}

TEST_F(TasksPanelTest, MidnightWhileThePanelIsOpenStartsEveryTaskOverWithTheDaysBest) {
  runtime.prefs().SetInt(newBestScoreKey.key, 900);
  panel->ToggleAchievementPanelOn();
  // Midnight is 2 s away, so 3.5 s of frames pass it with time to spare.
  RunSeconds(3.5f);
  runtime.RunFrame(0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(summary->text, "0/4");
  // With -1 as the fallback, an absent key would fail here; the reset has to store a real 0.
  EXPECT_EQ(runtime.prefs().GetInt(newBestScoreKey.key, -1), 0);
}

TEST_F(TasksPanelTest, TheTimerRunsOnlyWhileThePanelIsOpen) {
  panel->ToggleAchievementPanelOn();
  panel->ToggleAchievementPanelOff();
  RunSeconds(3.5f);
  // Midnight has passed with the panel closed, and nothing was reset. Opening the panel below must
  // notice the new day at once, before another frame runs.
  EXPECT_EQ(summary->text, "3/4");
  EXPECT_EQ(store->achievements[0].isCompleted, true);
  panel->ToggleAchievementPanelOn();
  EXPECT_EQ(summary->text, "0/4");
}

}  // namespace
}  // namespace game

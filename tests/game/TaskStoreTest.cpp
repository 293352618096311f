// The task store: how reports move tasks, how tiers catch up at start, the notifications in
// turn, and what is stored.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/tasks/AchievementManager.h"
#include "game/tasks/AchievementNotification.h"
#include "tests/game/ScratchPrefs.h"

namespace game {
namespace {

using Task = AchievementManager::Achievement;

Task MakeTask(const std::string& title, const std::string& id, int goal) {
  return {.achievementName = title, .achievementDescription = "do " + title, .currency = id, .goal = goal};
}

struct Shown {
  std::string name;
  std::string description;
  double time;
};

// Sits on the notification template; a card is filled in before it is shown, so the moment it
// is enabled is the moment the player sees it.
class Witness : public engine::Behaviour<Witness> {
 public:
  static inline std::vector<Shown>* journal = nullptr;
  void OnEnable() override {
    auto* card = GetComponent<AchievementNotification>();
    journal->push_back({card->achievementNameText->text, card->achievementDescriptionText->text, engine::Time::time()});
  }
};

class TaskStoreTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  TaskStoreTest() {
    engine::Log::SetConsoleEnabled(false);
    runtime.SetPrefs(scratchPrefs.Open());
    Witness::journal = &shown;

    card_ = engine::MakeTemplate("Card");
    auto* notification = card_->AddComponent<AchievementNotification>();
    notification->achievementNameText = card_->CreateChild("Name")->AddComponent<engine::Text>();
    notification->achievementDescriptionText = card_->CreateChild("Description")->AddComponent<engine::Text>();
    card_->AddComponent<Witness>();
    card_->SetActive(false);

    runtime.scenes().Register(1, "Tasks", [this](engine::Scene& s) {
      auto* store = s.CreateObject("AchievementManager")->AddComponent<AchievementManager>();
      store->achievements = tasks;
      if (withCards) store->notificationPrefab = card_.get();
      store->notificationParent = &s.CreateObject("Notifications")->transform();
    });
  }
  ~TaskStoreTest() override {
    runtime.scenes().UnloadAll();
    Witness::journal = nullptr;
    engine::Log::SetConsoleEnabled(true);
  }

  // A fresh scene with `tasks`: the store loads what is stored and lets tiers catch up.
  void Load() {
    runtime.scenes().LoadScene(1);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.RunFrame(kFrame);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  AchievementManager& store() { return *AchievementManager::instance; }
  Task& task(const std::string& title) {
    for (Task& t : store().achievements)
      if (t.achievementName == title) return t;
    throw std::runtime_error("no task " + title);
  }
  std::vector<std::string> ShownNames() const {
    std::vector<std::string> names;
    for (const Shown& s : shown) names.push_back(s.name);
    return names;
  }
  int Stored(const std::string& key) { return runtime.prefs().GetInt(key, -1); }

  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  std::vector<Task> tasks;
  bool withCards = true;
  std::vector<Shown> shown;

  std::unique_ptr<engine::GameObject> card_;
};

TEST_F(TaskStoreTest, AValueReportRaisesProgressToItWhileAnEventReportAddsToIt) {
  enum Report { Value, Event, Reset };
  struct Case {
    const char* name;
    Report report;
    int progress;
    bool completed;
    int amount;
    int expectedProgress;
    bool expectedCompleted;
  };
  constexpr int kMost = std::numeric_limits<int>::max();
  const Case cases[] = {
      {"a lower value changes nothing", Value, 2800, false, 2500, 2800, false},
      {"a higher value is taken", Value, 2000, false, 2500, 2500, false},
      {"a value at the goal completes", Value, 0, false, 3000, 3000, true},
      {"a value past the goal completes at the goal", Value, 2000, false, 9999, 3000, true},
      {"events add up", Event, 2800, false, 100, 2900, false},
      {"events past the goal complete at the goal", Event, 2800, false, 300, 3000, true},
      {"a reset starts an open task again", Reset, 2800, false, 0, 0, false},
      {"a completed task ignores values", Value, 3000, true, 5000, 3000, true},
      {"a completed task ignores events", Event, 3000, true, 5, 3000, true},
      {"a completed task ignores resets", Reset, 3000, true, 0, 3000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tasks = {MakeTask("Score", "points", 3000)};
    shown.clear();
    Load();
    task("Score").currentProgress = c.progress;
    task("Score").isCompleted = c.completed;
    if (c.report == Value) store().AddProgress("points", c.amount);
    if (c.report == Event) store().PlusProgress("points", c.amount);
    if (c.report == Reset) store().ResetProgress("points", c.amount);
    EXPECT_EQ(task("Score").currentProgress, c.expectedProgress);
    EXPECT_EQ(task("Score").isCompleted, c.expectedCompleted);
    // One notification for the one completion a report made.
    EXPECT_EQ(shown.size(), c.expectedCompleted && !c.completed ? 1u : 0u);
  }

  // Counting never wraps round, however large the reports.
  tasks = {MakeTask("Hoard", "coins", kMost)};
  Load();
  store().PlusProgress("coins", kMost - 1);
  store().PlusProgress("coins", kMost - 1);
  EXPECT_EQ(task("Hoard").currentProgress, kMost);
  EXPECT_TRUE(task("Hoard").isCompleted);
}

TEST_F(TaskStoreTest, ReportsIgnoreLetterCaseButTiersCatchUpOnlyWithinTheExactId) {
  tasks = {MakeTask("Five matches", "mode", 5), MakeTask("Ten matches", "mode", 10), MakeTask("Other ten", "Mode", 10)};
  Load();
  for (int match = 0; match < 7; ++match) store().PlusProgress("MODE", 1);
  EXPECT_TRUE(task("Five matches").isCompleted);
  EXPECT_EQ(task("Five matches").currentProgress, 5);
  EXPECT_EQ(task("Ten matches").currentProgress, 7);
  EXPECT_EQ(task("Other ten").currentProgress, 7);
  task("Other ten").currentProgress = 1;

  // A tier added later starts level with the furthest task of its exact id, completed ones
  // included: "Mode" is a group of its own, so the new "Mode" task only catches up with
  // "Other ten".
  tasks.push_back(MakeTask("Twenty matches", "mode", 20));
  tasks.push_back(MakeTask("Other twenty", "Mode", 20));
  tasks.push_back(MakeTask("Three matches", "mode", 3));
  shown.clear();
  Load();
  EXPECT_EQ(task("Ten matches").currentProgress, 7);
  EXPECT_EQ(task("Twenty matches").currentProgress, 7);
  EXPECT_EQ(task("Other ten").currentProgress, 1);
  EXPECT_EQ(task("Other twenty").currentProgress, 1);
  EXPECT_EQ(task("Five matches").currentProgress, 5);
  // Catching up past its goal completes a task, quietly and unsaved.
  EXPECT_TRUE(task("Three matches").isCompleted);
  EXPECT_EQ(task("Three matches").currentProgress, 3);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Stored("Three matches_completed"), -1);
}

TEST_F(TaskStoreTest, NotificationsShowOneAtATimeInTheOrderTasksCompleted) {
  tasks = {MakeTask("Shaker", "shake", 1), MakeTask("Smasher", "hammer", 1), MakeTask("Lifesaver", "revive", 1),
           MakeTask("Boss hunter", "boss", 1)};
  Load();
  store().PlusProgress("shake", 1);
  store().PlusProgress("hammer", 1);
  store().PlusProgress("revive", 1);
  Seconds(1);
  store().PlusProgress("boss", 1);
  // The fourth card shows at 6.9 s and the sequence ends 2.3 s later.
  Seconds(8.3);

  ASSERT_EQ(ShownNames(), (std::vector<std::string>{"Shaker", "Smasher", "Lifesaver", "Boss hunter"}));
  EXPECT_EQ(shown[0].description, "do Shaker");
  // Each card is followed by the next about 2.3 s later, the fourth as well.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_NEAR(shown[i].time - shown[i - 1].time, 2.3, 2 * kFrame) << i;
  EXPECT_FALSE(store().isDisplayingNotification);
}

TEST_F(TaskStoreTest, ACardStaysForItsDisplayTimeThenGoesAway) {
  tasks = {MakeTask("Shaker", "shake", 1)};
  Load();
  store().PlusProgress("shake", 1);
  engine::GameObject* place = store().notificationParent->gameObject();
  ASSERT_EQ(place->childCount(), 1);
  EXPECT_TRUE(place->child(0)->activeSelf());
  Seconds(1.4);
  EXPECT_EQ(place->childCount(), 1);
  Seconds(0.2);
  EXPECT_EQ(place->childCount(), 0);
}

TEST_F(TaskStoreTest, EveryCompletionCountsForTheCompletedTasksTaskWhichShowsFirst) {
  tasks = {MakeTask("Shaker", "shake", 1), MakeTask("Busy day", "achiv", 1), MakeTask("Task master", "achiv", 3)};
  Load();
  store().PlusProgress("shake", 1);
  Seconds(3);
  // "Busy day" completed on the shaker's completion and is shown ahead of it; it counts for
  // "Task master" too, but never for itself.
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Busy day", "Shaker"}));
  EXPECT_EQ(task("Task master").currentProgress, 2);
}

TEST_F(TaskStoreTest, WithoutACardTemplateCompletionsStillCountAndTheQueueDrainsQuickly) {
  withCards = false;
  tasks = {MakeTask("Shaker", "shake", 1), MakeTask("Smasher", "hammer", 1), MakeTask("Lifesaver", "revive", 1),
           MakeTask("Task master", "achiv", 10)};
  Load();
  store().PlusProgress("shake", 1);
  store().PlusProgress("hammer", 1);
  store().PlusProgress("revive", 1);
  EXPECT_EQ(task("Task master").currentProgress, 3);
  Seconds(0.8);
  EXPECT_TRUE(store().isDisplayingNotification);
  Seconds(0.2);
  EXPECT_FALSE(store().isDisplayingNotification);
  EXPECT_TRUE(store().notificationQueue.empty());
}

TEST_F(TaskStoreTest, ProgressIsStoredUnderTheTitleAtTheSaveAndTheClaimAtOnce) {
  tasks = {MakeTask("Shaker", "shake", 2), MakeTask("Smasher", "hammer", 5)};
  Load();
  store().PlusProgress("shake", 2);
  store().PlusProgress("hammer", 3);
  // Reports alone store nothing.
  EXPECT_EQ(Stored("Shaker_progress"), -1);
  store().SaveAllAchievements();
  EXPECT_EQ(Stored("Shaker_progress"), 2);
  EXPECT_EQ(Stored("Shaker_completed"), 1);
  EXPECT_EQ(Stored("Smasher_progress"), 3);
  EXPECT_EQ(Stored("Smasher_completed"), 0);
  EXPECT_EQ(Stored("Shaker_isCollected"), -1);
  store().AchievementRewardCollected(task("Shaker"));
  EXPECT_EQ(Stored("Shaker_isCollected"), 1);

  Load();
  EXPECT_EQ(task("Shaker").currentProgress, 2);
  EXPECT_TRUE(task("Shaker").IsCompleted());
  EXPECT_TRUE(task("Shaker").IsCollected());
  EXPECT_EQ(task("Smasher").currentProgress, 3);
  EXPECT_FALSE(task("Smasher").IsCompleted());
}

TEST_F(TaskStoreTest, ProgressNotYetSavedIsStoredWhenTheSceneGoesAway) {
  tasks = {MakeTask("Shaker", "shake", 1), MakeTask("Smasher", "hammer", 5)};
  runtime.prefs().SetInt("Smasher_progress", 4);
  // A store that goes before it has read anything leaves the stored progress alone.
  runtime.scenes().LoadScene(1);
  runtime.scenes().UnloadAll();
  EXPECT_EQ(Stored("Smasher_progress"), 4);

  Load();
  store().PlusProgress("shake", 1);
  store().ResetProgress("hammer", 2);
  // Home in the middle of a match: a fresh scene, no end of match in between.
  Load();
  EXPECT_TRUE(task("Shaker").isCompleted);
  EXPECT_EQ(task("Smasher").currentProgress, 2);
}

TEST_F(TaskStoreTest, StartingEveryTaskOverClearsTheirKeysAndTheBestScoreOfThePeriod) {
  tasks = {MakeTask("Shaker", "shake", 1), MakeTask("Smasher", "hammer", 5)};
  Load();
  store().PlusProgress("shake", 1);
  store().PlusProgress("hammer", 4);
  store().SaveAllAchievements();
  store().AchievementRewardCollected(task("Shaker"));
  runtime.prefs().SetInt("newBestScoreKey", 1200);

  store().ResetAllAchievements();
  for (const Task& t : store().achievements) {
    EXPECT_EQ(t.currentProgress, 0);
    EXPECT_FALSE(t.isCompleted);
    EXPECT_FALSE(t.isCollected);
  }
  for (const char* key : {"Shaker_progress", "Shaker_completed", "Shaker_isCollected", "Smasher_progress",
                          "Smasher_completed", "Smasher_isCollected", "newBestScoreKey"})
    EXPECT_EQ(Stored(key), 0) << key;
}

TEST_F(TaskStoreTest, StoredValuesAreCheckedWhenRead) {
  runtime.prefs().SetInt("Shaker_progress", -40);
  runtime.prefs().SetInt("Smasher_progress", 9);
  runtime.prefs().SetInt("Smasher_completed", 1);
  runtime.prefs().SetInt("Lifesaver_completed", 7);
  tasks = {MakeTask("Shaker", "shake", 3), MakeTask("Smasher", "hammer", 5), MakeTask("Lifesaver", "revive", 2)};
  engine::LogCapture log;
  Load();
  // A negative count starts again from 0; a finished task shows its goal; only 1 means done.
  EXPECT_EQ(task("Shaker").currentProgress, 0);
  EXPECT_TRUE(log.Contains("stored Shaker_progress is -40; the task counts from 0"));
  EXPECT_EQ(task("Smasher").currentProgress, 5);
  EXPECT_FALSE(task("Lifesaver").isCompleted);
}

}  // namespace
}  // namespace game

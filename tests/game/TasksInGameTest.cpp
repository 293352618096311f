// The task store in the game scene: play moves the tasks of the content, a completed task shows
// its card on the canvas in turn, and the next scene load picks the progress up again.
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/match/GameManager.h"
#include "game/tasks/AchievementManager.h"
#include "game/tasks/AchievementNotification.h"
#include "tests/game/PressFeel.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

class TasksInGameTest : public ShellTest {
 protected:
  AchievementManager::Achievement& task(const std::string& title) {
    for (auto& t : AchievementManager::instance->achievements)
      if (t.achievementName == title) return t;
    throw std::runtime_error("no task " + title);
  }
  // Runs frames, noting the title on each card as it comes up.
  void WatchCards(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      engine::GameObject* place = Find("Notifications");
      std::set<engine::GameObject*> up;
      for (int c = 0; c < place->childCount(); ++c) {
        engine::GameObject* card = place->child(c);
        if (!card->activeInHierarchy()) continue;
        up.insert(card);
        if (!up_.count(card)) cards.push_back(card->GetComponent<AchievementNotification>()->achievementNameText->text);
      }
      up_ = up;
      Frames(1);
    }
  }

  std::vector<std::string> cards;

 private:
  // The cards up in the frame before; a card's memory may be reused by a later one.
  std::set<engine::GameObject*> up_;
};

TEST_F(TasksInGameTest, PlayingAMatchMovesTheTasksAndEachCompletionShowsItsCardInTurn) {
  LoadGameScene();
  Seconds(1);
  ASSERT_NE(AchievementManager::instance, nullptr);
  EXPECT_EQ(AchievementManager::instance->achievements.size(), Tasks()->tasks.size());

  Tap("PlayButton");
  EXPECT_TRUE(task("Ready, set, go").isCompleted);
  WatchCards(0.5f);
  ASSERT_EQ(cards, std::vector<std::string>{"Ready, set, go"});
  engine::GameObject* card = Find("Notifications")->child(0);
  EXPECT_EQ(card->FindDescendant("AchievementDescription")->GetComponent<engine::Text>()->text,
            "Press Play to start a match");
  // The cards come up above every panel, the failure panel too.
  engine::GameObject* place = Find("Notifications");
  EXPECT_GT(place->transform().GetSiblingIndex(), Find("FailedPanel")->transform().GetSiblingIndex());

  GameManager::instance->SetGameoverState();
  WatchCards(5);
  // The lost match counts once overall and once in its mode (7, the start mode).
  EXPECT_EQ(cards, (std::vector<std::string>{"Ready, set, go", "Warm-up", "Wobbins visit"}));
  EXPECT_EQ(task("Regular").currentProgress, 1);
  EXPECT_EQ(task("Busy day").currentProgress, 3);
  EXPECT_EQ(runtime.prefs().GetInt("Warm-up_completed", 0), 1);

  // A fresh game scene, as Play again brings, starts from what the end of the match stored.
  LoadGameScene();
  EXPECT_TRUE(task("Warm-up").isCompleted);
  EXPECT_TRUE(task("Wobbins visit").isCompleted);
  EXPECT_EQ(task("Regular").currentProgress, 1);
  EXPECT_FALSE(task("Garden visit").isCompleted);
}

TEST_F(TasksInGameTest, AClaimableRowFeelsLikeEveryOtherButtonUnderTheFingerAndItsPressClaims) {
  engine::RecordingMixer& mixer = engine::Audio::UseRecordingMixer();
  LoadGameScene();
  Seconds(1);
  Tap("PlayButton");
  GameManager::instance->SetGameoverState();
  Seconds(1);
  Tap("HomeButton");
  Seconds(1.5f);
  Tap("TasksButton");
  Seconds(0.6f);
  // Claimable rows come first.
  engine::GameObject* row = Find("AchievementRow");
  ASSERT_FALSE(task("Ready, set, go").isCollected);
  EXPECT_EQ(FeelPress(runtime, mixer, *row), kButtonFeel);
  EXPECT_TRUE(task("Ready, set, go").isCollected);
}

}  // namespace
}  // namespace game

/*
 * Runs a GameManager alone in a one-object scene and checks the order and number of its
 * announcements, the locking of the boosters and the rule of a single instance. The fixture
 * subscribes before it loads the scene, so the Menu state announced at the start is recorded too.
 * Tests then call the state setters on `first` and compare flags with what the callbacks
 * collected. Frames() moves time on by sixtieths of a second where a delay matters.
 */
#include "game/match/GameManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {
namespace {

class GameManagerTest : public ::testing::Test {
 protected:
  GameManagerTest() {
    engine::Log::SetConsoleEnabled(false);
    runtime.scenes().Register(1, "Match", [this](engine::Scene& s) {
      // Runs when the scene is built, so `first` is null until LoadScene has been called.
      first = s.CreateObject("GameManager")->AddComponent<GameManager>();
    });
    states_ = GameManager::onGameStateChanged.Subscribe([this](GameState s) { announced.push_back(s); });
    overs_ = GameManager::onGameOver.Subscribe([this] { ++gameOvers; });
    runtime.scenes().LoadScene(1);
    Frames(1);
  }
  ~GameManagerTest() override { engine::Log::SetConsoleEnabled(true); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.RunFrame(1.0f / 60.0f);
  }

  engine::Runtime runtime;
  GameManager* first = nullptr;
  std::vector<GameState> announced;
  int gameOvers = 0;

 private:
  // Members are destroyed in reverse order, so the subscriptions go before the vector and counter
  // their callbacks write to.
  engine::Subscription states_;
  engine::Subscription overs_;
};

TEST_F(GameManagerTest, StartsInMenuAndAnnouncesEveryStateAgainEvenWhenRepeated) {
  EXPECT_EQ(announced, std::vector<GameState>{GameState::Menu});
  EXPECT_EQ(GameManager::instance, first);

  first->SetGameState();
  EXPECT_TRUE(first->IsGameState());
  first->SetGameoverState();
  first->SetGameoverState();
  EXPECT_EQ(announced, (std::vector<GameState>{GameState::Menu, GameState::Game, GameState::Gameover, GameState::Gameover}));
  EXPECT_EQ(gameOvers, 2);
  EXPECT_FALSE(first->canShake);
  EXPECT_FALSE(first->canHummer);
}

TEST_F(GameManagerTest, GameOverIsAnnouncedBeforeTheBoostersAreLocked) {
  bool couldShakeDuringAnnouncement = false;
  // The flag is sampled inside the callback. It starts as false, so the test also fails if the
  // announcement never comes.
  auto watch = GameManager::onGameStateChanged.Subscribe([&](GameState s) {
    if (s == GameState::Gameover) couldShakeDuringAnnouncement = first->canShake;
  });
  first->reviveOn = true;
  first->SetGameoverState();
  EXPECT_TRUE(couldShakeDuringAnnouncement);
  EXPECT_FALSE(first->reviveOn);
}

TEST_F(GameManagerTest, ARevivedMatchStaysInReviveAndUnlocksTheBoostersOnRealTime) {
  first->SetGameState();
  first->SetGameoverState();
  // The boosters come back 0.6 s of real time later, also while the game clock stands still.
  engine::Time::SetTimeScale(0);
  first->SetReviveStateOn();
  EXPECT_TRUE(first->IsReviveState());
  EXPECT_FALSE(first->IsGameState());
  // 30 frames are 0.5 s, still short of the 0.6 s; the 10 after them bring the total to about 0.67
  // s.
  Frames(30);
  EXPECT_FALSE(first->canShake);
  Frames(10);
  EXPECT_TRUE(first->canShake);
  EXPECT_TRUE(first->canHummer);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(announced.back(), GameState::Revive);
}

TEST_F(GameManagerTest, ASecondGameManagerDestroysItself) {
  engine::GameObject* second = runtime.scenes().activeScene()->CreateObject("Second");
  second->AddComponent<GameManager>();
  Frames(1);
  EXPECT_EQ(GameManager::instance, first);
  EXPECT_EQ(engine::FindObject("Second"), nullptr);
}

}  // namespace
}  // namespace game

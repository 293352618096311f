/*
 * Checks that the first press starts the game and that a static game-over flag opens a panel. The
 * fixture builds a small scene and runs one frame before each test body; the tests then change
 * input or a static flag and run another frame for the component to react.
 */
#include "game/economy/PlayerManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {
namespace {

class PlayerManagerTest : public ::testing::Test {
 protected:
  PlayerManagerTest() {
    // The console switch is static and outlives the fixture, so the destructor turns it back on
    // for later tests.
    engine::Log::SetConsoleEnabled(false);
    runtime.scenes().Register(1, "Start", [this](engine::Scene& s) {
      auto* player = s.CreateObject("PlayerManager")->AddComponent<PlayerManager>();
      player->startText = s.CreateObject("StartText");
      panel = s.CreateObject("GameOverPanel");
      panel->SetActive(false);
      player->gameOverPanel = panel;
    });
    runtime.scenes().LoadScene(1);
    Frame();
  }
  ~PlayerManagerTest() override { engine::Log::SetConsoleEnabled(true); }
  void Frame() { runtime.RunFrame(1.0f / 60.0f); }

  engine::Runtime runtime;
  engine::GameObject* panel = nullptr;
};

TEST_F(PlayerManagerTest, TheFirstPressTakesTheStartTextAwayAndLaterPressesDoNothingMore) {
  EXPECT_TRUE(PlayerManager::stop);
  EXPECT_FALSE(PlayerManager::isGameStarted);
  runtime.input().PointerDown(engine::Vec2(100, 100));
  Frame();
  EXPECT_TRUE(PlayerManager::isGameStarted);
  EXPECT_EQ(engine::FindObject("StartText"), nullptr);
  EXPECT_FALSE(PlayerManager::stop);
  runtime.input().PointerUp(engine::Vec2(100, 100));
  Frame();
  // Cleared by hand so that a repeated start would show: if the second press ran it again, the
  // flag would be true.
  PlayerManager::isGameStarted = false;
  runtime.input().PointerDown(engine::Vec2(100, 100));
  Frame();
  EXPECT_FALSE(PlayerManager::isGameStarted);
}

TEST_F(PlayerManagerTest, ItsGameOverFlagOpensThePanelOnce) {
  PlayerManager::gameOver = true;
  Frame();
  EXPECT_TRUE(panel->activeSelf());
  // The frame that opens the panel also consumes the flag.
  EXPECT_FALSE(PlayerManager::gameOver);
}

}  // namespace
}  // namespace game

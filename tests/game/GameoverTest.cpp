// Game-over detection in the real scene, with pieces held at chosen heights above the line.
#include <gtest/gtest.h>

#include "tests/game/MatchSceneFixture.h"
#include "engine/core/Log.h"
#include "game/boosters/ShakeScript.h"

namespace game {
namespace {

class GameoverTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    StartMatch();
    piece = Hold(FruitType::Trei, engine::Vec2(-1.5f, 0));
  }
  bool Lost() const { return GameManager::instance->gameState == GameState::Gameover; }

  Fruit* piece = nullptr;
};

TEST_F(GameoverTest, APieceExactlyOnTheLineDoesNotCountAndOneAboveItEndsTheMatchAfterTheTimeout) {
  SetBottomAboveLine(piece, 0);
  // The same sum the detection takes, so the bottom sits on the line to the last bit.
  const engine::Transform& bounds = *piece->boundsTransform;
  detection().deadLineY = bounds.position().y - bounds.localScale().y * 0.5f;
  // The piece in the dropper sits far above the line all along and never counts.
  EXPECT_EQ(SecondsUntilLost(5), -1);
  EXPECT_FALSE(detection().timerOn);

  SetBottomAboveLine(piece, 0.3f);
  EXPECT_NEAR(SecondsUntilLost(5), 3.0f, 2 * kFrame);
  EXPECT_EQ(states.back(), GameState::Gameover);
  // Lost once: detection rests until a revive.
  Seconds(4);
  EXPECT_EQ(std::count(states.begin(), states.end(), GameState::Gameover), 1);
}

TEST_F(GameoverTest, APieceWellAboveTheLineShortensTheTimeoutCountedFromTheTimersStart) {
  SetBottomAboveLine(piece, 0.6f);
  EXPECT_NEAR(SecondsUntilLost(5), 0.8f, 2 * kFrame);
}

TEST_F(GameoverTest, ARiseWellAboveTheLineLateInARunEndsTheMatchAtOnce) {
  SetBottomAboveLine(piece, 0.3f);
  Seconds(1.2f);
  ASSERT_FALSE(Lost());
  SetBottomAboveLine(piece, 0.6f);
  Frames(1);
  EXPECT_TRUE(Lost());
}

TEST_F(GameoverTest, OneFrameWithNothingAboveTheLineStartsTheCountOver) {
  SetBottomAboveLine(piece, 0.6f);
  Seconds(0.5f);
  SetBottomAboveLine(piece, -0.2f);
  Frames(1);
  EXPECT_FALSE(detection().timerOn);
  EXPECT_EQ(detection().duration, detection().durationThreshold);
  SetBottomAboveLine(piece, 0.3f);
  EXPECT_NEAR(SecondsUntilLost(5), 3.0f, 2 * kFrame);
}

TEST_F(GameoverTest, AfterARevivePiecesAboveTheLineAreIgnoredForTheGrace) {
  SetBottomAboveLine(piece, 0.3f);
  ASSERT_GT(SecondsUntilLost(5), 0);
  game().SetReviveStateOn();
  ASSERT_EQ(game().gameState, GameState::Revive);
  Seconds(2.4f);
  EXPECT_FALSE(detection().timerOn);
  // 2.5 s of grace, then a full timeout from 0.
  EXPECT_NEAR(SecondsUntilLost(5) + 2.4f, 5.5f, 3 * kFrame);
}

TEST_F(GameoverTest, AShakeBeforeAnyReviveOnlyFreezesTheTimer) {
  SetBottomAboveLine(piece, 0.3f);
  Seconds(2);
  engine::LogCapture log;
  GameManager::onShake.Raise();
  Seconds(2);
  EXPECT_FALSE(Lost());
  EXPECT_NEAR(detection().timer, 2.0f, 2 * kFrame);
  GameManager::onShakeOff.Raise();
  EXPECT_NEAR(SecondsUntilLost(5), 1.0f, 2 * kFrame);
  EXPECT_FALSE(log.Contains("stoptimer"));
}

TEST_F(GameoverTest, AShakeWithoutItsEndResumesDetectionAfterThreeAndAHalfSeconds) {
  // Without the container's shake effect nothing reports the end of the shake.
  engine::Destroy(engine::FindObjectOfType<ShakeScript>());
  SetBottomAboveLine(piece, 0.3f);
  Seconds(2);
  GameManager::onShake.Raise();
  EXPECT_NEAR(SecondsUntilLost(8), 3.5f + 1.0f, 3 * kFrame);
}

TEST_F(GameoverTest, AShakeAfterAReviveStartsTheCountOverAndEndsTheGrace) {
  SetBottomAboveLine(piece, 0.3f);
  ASSERT_GT(SecondsUntilLost(5), 0);
  game().SetReviveStateOn();
  Seconds(2.5f + 1.5f);  // grace over, the timer at 1.5 s
  ASSERT_TRUE(detection().timerOn);
  engine::LogCapture log;
  GameManager::onShake.Raise();
  EXPECT_TRUE(log.Contains("stoptimer"));
  EXPECT_EQ(detection().timer, 0);
  GameManager::onShakeOff.Raise();
  EXPECT_NEAR(SecondsUntilLost(5), 3.0f, 2 * kFrame);

  // A shake during the grace cuts it short: detection is back when the shake ends.
  game().SetReviveStateOn();
  Seconds(0.5f);
  GameManager::onShake.Raise();
  GameManager::onShakeOff.Raise();
  EXPECT_NEAR(SecondsUntilLost(5), 3.0f, 2 * kFrame);
}

TEST_F(GameoverTest, AHammerFreezesTheTimerUntilItIsDone) {
  SetBottomAboveLine(piece, 0.3f);
  Seconds(2);
  GameManager::onHummer.Raise();
  Seconds(5);
  EXPECT_FALSE(Lost());
  GameManager::onHummerOff.Raise();
  EXPECT_NEAR(SecondsUntilLost(5), 1.0f, 2 * kFrame);
}

}  // namespace
}  // namespace game

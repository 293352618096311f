#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/match/GameManager.h"
#include "game/shell/PerformanceManager.h"

namespace game {
namespace {

constexpr float kFullRate = 1.0f / 60.0f;

// A scene holding only the monitor, on a device that draws a chosen number of frames per second.
class PerformanceManagerTest : public ::testing::Test {
 protected:
  PerformanceManagerTest() {
    runtime.clock().fixedDeltaTime = 0.03f;  // whatever the scene before left
    runtime.scenes().Register(0, "Monitor", [this](engine::Scene& s) {
      monitor = s.CreateObject("PerformanceManager")->AddComponent<PerformanceManager>();
    });
    runtime.scenes().LoadScene(0);
    Play(60, 0.1f);
  }
  ~PerformanceManagerTest() override { runtime.scenes().UnloadAll(); }

  void Play(float fps, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * fps + 0.5f); i < n; ++i) runtime.RunFrame(1.0f / fps);
  }
  // A match under way, past the grace period at the top rate.
  void StartMatch() {
    GameManager::onGameStateChanged.Raise(GameState::Game);
    Play(60, 5);
  }
  float step() { return runtime.clock().fixedDeltaTime; }

  engine::Runtime runtime;
  PerformanceManager* monitor = nullptr;
};

TEST_F(PerformanceManagerTest, TheSceneStartsAtTheTopRateAimingAt60FramesAndMeasuresNothingBeforeAMatch) {
  EXPECT_EQ(runtime.clock().targetFrameRate, 60);
  EXPECT_FLOAT_EQ(step(), kFullRate);
  Play(30, 10);
  EXPECT_FLOAT_EQ(step(), kFullRate);
  EXPECT_FALSE(monitor->fpsCoroutine);
}

TEST_F(PerformanceManagerTest, EachTwoSecondWindowPicksTheStepByTheRateReachedAgainstStrictThresholds) {
  struct Case {
    float fps;
    float step;
    bool monitorEnds;
  };
  const Case cases[] = {
      {60, kFullRate, false}, {50, kFullRate, false},  // 50 is not below 49.8
      {45, 0.02f, false},     {41, 0.02f, false},      // 41 is not below 40.2
      {40, 0.025f, true},     {20, 0.025f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps");
    runtime.scenes().LoadScene(0);
    Play(60, 0.1f);
    StartMatch();
    Play(c.fps, 2.2f);
    EXPECT_FLOAT_EQ(step(), c.step);
    EXPECT_EQ(static_cast<bool>(monitor->fpsCoroutine), !c.monitorEnds);
  }
}

TEST_F(PerformanceManagerTest, TheGracePeriodHoldsTheFirstMeasurementForFiveSecondsOfGameTime) {
  GameManager::onGameStateChanged.Raise(GameState::Game);
  Play(45, 4.9f);
  EXPECT_FLOAT_EQ(step(), kFullRate);
  // A frozen game clock holds the grace period.
  runtime.clock().timeScale = 0;
  Play(45, 3);
  EXPECT_FLOAT_EQ(step(), kFullRate);
  runtime.clock().timeScale = 1;
  Play(45, 2.3f);
  EXPECT_FLOAT_EQ(step(), 0.02f);
}

TEST_F(PerformanceManagerTest, A45FpsWindowKeeps50StepsForTheMatchUntilABoosterMeasuresAgain) {
  StartMatch();
  Play(45, 2.1f);
  EXPECT_FLOAT_EQ(step(), 0.02f);
  Play(60, 10);
  EXPECT_FLOAT_EQ(step(), 0.02f) << "sticky: a fast window does not bring the top rate back";
  // The measurement runs on real time, so it goes on while the game clock is frozen.
  runtime.clock().timeScale = 0;
  GameManager::onHummer.Raise();
  Play(60, 2.1f);
  EXPECT_FLOAT_EQ(step(), kFullRate);
}

TEST_F(PerformanceManagerTest, A35FpsWindowDrops40StepsAndEndsTheMonitorAndAShakeMeasuresAgainAtOnce) {
  StartMatch();
  Play(35, 2.1f);
  EXPECT_FLOAT_EQ(step(), 0.025f);
  EXPECT_FALSE(monitor->fpsCoroutine);
  Play(60, 5);
  EXPECT_FLOAT_EQ(step(), 0.025f) << "nothing measures any more";

  GameManager::onShake.Raise();
  EXPECT_TRUE(monitor->fpsCoroutine);
  Play(60, 2.1f);  // no second grace period
  EXPECT_FLOAT_EQ(step(), kFullRate);
}

TEST_F(PerformanceManagerTest, LosingAMatchWhileMeasuringSteps50TimesASecondAndARevivesMeasuresAgain) {
  // No monitor yet: a game over changes nothing.
  GameManager::onGameStateChanged.Raise(GameState::Gameover);
  EXPECT_FLOAT_EQ(step(), kFullRate);

  StartMatch();
  GameManager::onGameStateChanged.Raise(GameState::Gameover);
  EXPECT_FLOAT_EQ(step(), 0.02f);
  EXPECT_FALSE(monitor->fpsCoroutine);

  GameManager::onGameStateChanged.Raise(GameState::Revive);
  Play(60, 2.1f);
  EXPECT_FLOAT_EQ(step(), kFullRate);
  // A second start asks for nothing new: the one monitor goes on.
  engine::RoutineHandle running = monitor->fpsCoroutine;
  GameManager::onGameStateChanged.Raise(GameState::Game);
  EXPECT_EQ(running.lock(), monitor->fpsCoroutine.lock());
}

}  // namespace
}  // namespace game

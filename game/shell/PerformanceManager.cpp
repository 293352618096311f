#include "game/shell/PerformanceManager.h"

#include "engine/core/Runtime.h"
#include "game/match/GameManager.h"

namespace game {

namespace {
// The first measurement waits this long into the scene, past the loading hitches.
constexpr double kGraceSeconds = 5;
// Fractions of the aimed-at rate below which the physics steps 40 and 50 times a second.
constexpr double kBelow40 = 0.67;
constexpr double kBelow50 = 0.83;

void SetPhysicsStep(float seconds) { engine::Runtime::Current().clock().fixedDeltaTime = seconds; }
}  // namespace

void PerformanceManager::Awake() {
  refreshRate = 60;
  engine::Runtime::Current().clock().targetFrameRate = refreshRate;
  subscriptions_.push_back(GameManager::onGameStateChanged.Subscribe([this](GameState s) { GameStateChanged(s); }));
  subscriptions_.push_back(GameManager::onShake.Subscribe([this] { BoosterUsed(); }));
  subscriptions_.push_back(GameManager::onHummer.Subscribe([this] { BoosterUsed(); }));
}

void PerformanceManager::Start() {
  start = false;
  SetPhysicsStep(fullRateStep);
  droppedBelow50 = false;
}

void PerformanceManager::OnDestroy() { subscriptions_.clear(); }

void PerformanceManager::GameStateChanged(GameState state) {
  if (state == GameState::Game || state == GameState::Revive) {
    StartMonitor();
  } else if (state == GameState::Gameover && fpsCoroutine) {
    StopRoutine(fpsCoroutine);
    fpsCoroutine.Reset();
    SetPhysicsStep(kStepBelow50);
  }
}

void PerformanceManager::BoosterUsed() {
  droppedBelow50 = false;
  StartMonitor();
}

void PerformanceManager::StartMonitor() {
  if (!fpsCoroutine) fpsCoroutine = StartRoutine(Monitor());
}

engine::Routine PerformanceManager::Monitor() {
  if (!start) {
    co_await engine::Wait(kGraceSeconds);
    start = true;
  }
  int frames = 0;
  float elapsed = 0;
  for (;;) {
    if (elapsed >= checkInterval) {
      // Measured in single precision, compared in double, as the thresholds are stated.
      double rate = static_cast<float>(frames) / elapsed;
      if (rate < refreshRate * kBelow40) {
        SetPhysicsStep(kStepBelow40);
        fpsCoroutine.Reset();
        co_return;
      }
      if (rate < refreshRate * kBelow50) {
        SetPhysicsStep(kStepBelow50);
        droppedBelow50 = true;
      } else if (!droppedBelow50) {
        SetPhysicsStep(fullRateStep);
      }
      frames = 0;
      elapsed = 0;
    }
    ++frames;
    // Real time: the measurement goes on while the game clock is frozen.
    elapsed += engine::Time::unscaledDeltaTime();
    co_await engine::NextFrame();
  }
}

}  // namespace game

#pragma once
// Keeps the physics affordable on slow devices: during a match it measures the frame rate reached over short windows
// and lowers the physics step rate when the device falls short. Boosters, which load the physics heavily for a moment,
// start the measurement again from the top rate.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/GameTypes.h"

namespace game {

class PerformanceManager : public engine::Behaviour<PerformanceManager> {
 public:
  // The physics steps at the top rate, and at the two lower ones.
  static constexpr float kStepBelow50 = 0.02f;
  static constexpr float kStepBelow40 = 0.025f;

  // Length of one measuring window, in real seconds.
  float checkInterval = 2;
  // The frame rate aimed at.
  int refreshRate = 60;
  // The physics step at the top rate.
  float fullRateStep = 1.0f / 60.0f;
  engine::RoutineHandle fpsCoroutine;
  // A window below the 50-step threshold was seen: the top rate stays off until a booster.
  bool droppedBelow50 = false;
  // The grace period at the start of the scene has passed.
  bool start = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void GameStateChanged(GameState state);
  void BoosterUsed();
  void StartMonitor();
  engine::Routine Monitor();

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

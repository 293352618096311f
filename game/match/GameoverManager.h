#pragma once
// Ends the match when pieces in play stay above the game-over line too long. The timeout is cut
// short when a piece rises well above the line; detection rests while a hammer is in use,
// during a shake and for a grace period after a revive.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/GameTypes.h"

namespace game {

class Fruit;

class GameoverManager : public engine::Behaviour<GameoverManager> {
 public:
  // Timeout once a piece has risen this far above the line.
  static constexpr float kShortDuration = 0.8f;
  static constexpr float kHighAboveLine = 0.5f;
  static constexpr double kReviveGraceSeconds = 2.5;
  static constexpr double kShakePauseSeconds = 3.5;

  float deadLineY = 0;
  float durationThreshold = 3;
  float duration = 3;
  float timer = 0;
  bool timerOn = false;
  // Detection is suspended: match lost, hammer in use, shake, revive grace.
  bool isGameover = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void GameStateChangedCallback(GameState gameState);
  void ShakeCallback();
  void HummerCallback() { isGameover = true; }
  void HummerOffCallback() { isGameover = false; }
  void ManageGameover();
  void ManageTimerOn();
  bool IsFruitAboveLine();
  bool IsAboveLine(const Fruit& fruit);
  void ResetTimer();
  void Gameover();
  engine::Routine ActivateAndDeactivate();
  engine::Routine ActivateAndDeactivateforShake();

  // Set by the first revive of the scene and kept after the grace has ended.
  std::optional<engine::RoutineHandle> graceRoutine_;
  std::vector<engine::Subscription> subscriptions_;
  std::vector<Fruit*> pieces_;  // kept between frames, so the check every frame allocates nothing
};

}  // namespace game

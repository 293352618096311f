#include "game/match/GameoverManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/field/Fruit.h"
#include "game/field/FruitManager.h"
#include "game/match/GameManager.h"

namespace game {

void GameoverManager::Awake() {
  subscriptions_.push_back(GameManager::onGameStateChanged.Subscribe([this](GameState s) { GameStateChangedCallback(s); }));
  subscriptions_.push_back(GameManager::onShake.Subscribe([this] { ShakeCallback(); }));
  subscriptions_.push_back(GameManager::onHummer.Subscribe([this] { HummerCallback(); }));
  subscriptions_.push_back(GameManager::onHummerOff.Subscribe([this] { HummerOffCallback(); }));
  subscriptions_.push_back(GameManager::onShakeOff.Subscribe([this] { HummerOffCallback(); }));
}

void GameoverManager::Start() { duration = durationThreshold; }

void GameoverManager::OnDestroy() { subscriptions_.clear(); }

void GameoverManager::Update() {
  if (!isGameover) ManageGameover();
}

void GameoverManager::ManageGameover() {
  if (!timerOn && IsFruitAboveLine()) {
    timer = 0;
    timerOn = true;
  }
  if (timerOn) ManageTimerOn();
}

void GameoverManager::ManageTimerOn() {
  timer += engine::Time::deltaTime();
  // One frame with nothing above the line starts the count over.
  if (!IsFruitAboveLine()) ResetTimer();
  // The shortened timeout counts from the start of this run of the timer.
  if (duration <= timer) Gameover();
}

bool GameoverManager::IsFruitAboveLine() {
  if (!FruitManager::Instance) return false;
  // The first piece above the line ends the search, so only it can shorten the timeout.
  for (Fruit* fruit : FruitManager::Instance->GetAllActiveFruits(pieces_))
    if (fruit->canBeMerged && IsAboveLine(*fruit)) return true;
  return false;
}

bool GameoverManager::IsAboveLine(const Fruit& fruit) {
  if (!fruit.boundsTransform) return false;
  const engine::Transform& bounds = *fruit.boundsTransform;
  float bottom = bounds.position().y - bounds.localScale().y * 0.5f;
  if (bottom <= deadLineY) return false;
  if (bottom > deadLineY + kHighAboveLine) duration = kShortDuration;
  return true;
}

void GameoverManager::ResetTimer() {
  timer = 0;
  timerOn = false;
  duration = durationThreshold;
}

void GameoverManager::Gameover() {
  if (isGameover) return;
  ResetTimer();
  isGameover = true;
  if (GameManager::instance) GameManager::instance->SetGameoverState();
}

void GameoverManager::GameStateChangedCallback(GameState gameState) {
  if (gameState != GameState::Revive) return;
  isGameover = true;
  graceRoutine_ = StartRoutine(ActivateAndDeactivate());
}

engine::Routine GameoverManager::ActivateAndDeactivate() {
  ResetTimer();
  co_await engine::Wait(kReviveGraceSeconds);
  ResetTimer();
  isGameover = false;
}

void GameoverManager::ShakeCallback() {
  // After a revive a shake starts the count over; before any revive it only freezes it.
  if (graceRoutine_) {
    engine::Log::Info("stoptimer");
    ResetTimer();
    StopRoutine(*graceRoutine_);
  }
  isGameover = true;
  StartRoutine(ActivateAndDeactivateforShake());
}

engine::Routine GameoverManager::ActivateAndDeactivateforShake() {
  co_await engine::Wait(kShakePauseSeconds);
  isGameover = false;
}

}  // namespace game

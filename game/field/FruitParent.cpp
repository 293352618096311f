/*
 * Shakes its object's position briefly at game over and ends the shake on revive.
 */
#include "game/field/FruitParent.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/match/GameManager.h"

namespace game {

void FruitParent::Awake() {
  subscriptions_.push_back(GameManager::onGameStateChanged.Subscribe([this](GameState s) { GameStateChangedCallback(s); }));
}

void FruitParent::OnDestroy() { subscriptions_.clear(); }

void FruitParent::GameStateChangedCallback(GameState state) {
  if (state == GameState::Gameover) ShakePos();
  else if (state == GameState::Revive) Revive();
}

void FruitParent::ShakePos() {
  shakeAnim = engine::DOShakePosition(*transform(), 0.5f, 0.03f, 10, 0, false, false);
}

void FruitParent::Revive() {
  // Empty if no game over came first. Kill has to precede reset, which gives up the handle needed
  // to stop the tween.
  if (shakeAnim) shakeAnim->Kill();
  shakeAnim.reset();
}

}  // namespace game

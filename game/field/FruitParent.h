#pragma once
// The object that holds the pieces: gives them a short shudder when the match is lost.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace game {

class FruitParent : public engine::Behaviour<FruitParent> {
 public:
  std::optional<engine::Tween> shakeAnim;

  void Awake() override;
  void OnDestroy() override;

  void ShakePos();
  // The pieces stay where the shudder left them.
  void Revive();

 private:
  void GameStateChangedCallback(GameState state);

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

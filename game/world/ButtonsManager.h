#pragma once
// The build world's buttons: whether the reveal button takes touches (not while areas slide),
// the points button, and the way back to the game scene.
#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace game {

class PlayerPointsManager;

class ButtonsManager : public engine::Behaviour<ButtonsManager> {
 public:
  static inline ButtonsManager* Instance = nullptr;
  static constexpr int kAddedPoints = 1000;

  PlayerPointsManager* pointsManager = nullptr;
  engine::Button* revealButton = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // The reveal button's picture receives touches or lets them through.
  void SetRaycastTarget(bool enable);
  void RevealButtonOn() { SetRaycastTarget(true); }
  void RevealButtonOff() { SetRaycastTarget(false); }
  // Shown and stored at once.
  void AddPoints();
  // Through the menu's fade when the menu is there, else at once.
  void BackToGame(int sceneIndex);
};

}  // namespace game

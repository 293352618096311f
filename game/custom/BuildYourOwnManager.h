#pragma once
// The player's own piece set for the custom mode: one chosen template per size.
#include <array>

#include "engine/core/Component.h"
#include "game/core/GameTypes.h"

namespace game {

class Fruit;

class BuildYourOwnManager : public engine::Behaviour<BuildYourOwnManager> {
 public:
  static inline BuildYourOwnManager* Instance = nullptr;

  // Slot n holds the template of size n, or none where the player has chosen nothing yet.
  std::array<Fruit*, kFruitTypeCount> selectedWobbinsPrefabs{};
  // The player's choice per slot.
  std::array<Fruit*, kFruitTypeCount> chosen{};
  bool allMenuComplete = false;

  void Awake() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Builds the custom set from the choices.
  void AllMenusComplete();
};

}  // namespace game

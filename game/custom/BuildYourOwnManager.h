#pragma once
// The player's own piece set for the custom mode: one chosen template per size.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "game/core/GameTypes.h"

namespace engine {
class AudioClip;
}

namespace game {

class Fruit;

class BuildYourOwnManager : public engine::Behaviour<BuildYourOwnManager> {
 public:
  static inline BuildYourOwnManager* Instance = nullptr;

  // Slot n holds the template of size n, or none where the player has chosen nothing yet.
  std::array<Fruit*, kFruitTypeCount> selectedWobbinsPrefabs{};
  // The player's choice per slot.
  std::array<Fruit*, kFruitTypeCount> chosen{};
  // Per size the voice of the chosen character, or none; the custom mode says its sizes with these.
  std::array<std::shared_ptr<const engine::AudioClip>, kFruitTypeCount> customSounds{};
  bool allMenuComplete = false;

  void Awake() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Builds the custom set from the choices.
  void AllMenusComplete();
};

}  // namespace game

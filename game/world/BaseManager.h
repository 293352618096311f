#pragma once
// The game scene's side of the build world: whether its entry and the puzzle points are offered
// there, and a reminder dot on the entry while areas remain and points are there to spend.
// Merges in the game scene pay no puzzle points.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/StoredKey.h"

namespace engine {
class GameObject;
}

namespace game {

class BaseManager : public engine::Behaviour<BaseManager> {
 public:
  static inline BaseManager* Instance = nullptr;
  // Nothing in the game writes it; set, it keeps the entry shown outside the Japanese variant.
  static inline const StoredFlag buildFirstKey{"BuildFirst"};

  // The areas of the build world that can be completed.
  int worldNumber = 0;
  engine::GameObject* redDot = nullptr;
  engine::GameObject* buildUIButton = nullptr;
  // What shows puzzle-point rewards during a match.
  std::vector<engine::GameObject*> puzzleObjexts;
  // The rest of the puzzle-point interface.
  std::vector<engine::GameObject*> puzzleUI;
  bool firstBuild = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // The entry: the scene with that build index, through the menu's fade when the menu is there.
  void BuilWorld(int sceneIndex);
  // Merges stop paying puzzle points and their displays go.
  void NoMorePuzzles();
};

}  // namespace game

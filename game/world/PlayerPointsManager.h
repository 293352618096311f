#pragma once
// The puzzle points of the build world, which reveals spend: the same stored points the wallet of
// the game scene keeps, shown in the scene's points text.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class PlayerPointsManager : public engine::Behaviour<PlayerPointsManager> {
 public:
  static inline PlayerPointsManager* Instance = nullptr;

  // Read and written directly by the reveal.
  int currentPoints = 0;
  engine::Text* pointsText = nullptr;

  // Loads the points as it is created, so an area that starts (and saves) before this component
  // does never stores points it has not read.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void UpdatePointsText();
  // Writes the points and flushes the store.
  void SavePoints();
};

}  // namespace game

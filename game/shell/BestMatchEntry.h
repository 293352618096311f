#pragma once
// The main menu's "Watch best match": shown while the replay of a best match is kept, and
// pressed, it asks for that replay to be played back.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class BestMatchEntry : public engine::Behaviour<BestMatchEntry> {
 public:
  static inline BestMatchEntry* Instance = nullptr;
  engine::GameObject* button = nullptr;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void Watch();
};

}  // namespace game

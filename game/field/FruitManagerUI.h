/*
 * Declares the component that links an Image to FruitManager's next-piece event; its subscription
 * is made in Awake and dropped in OnDestroy, and both pointers may be null.
 */
#pragma once
// The picture of the piece after next.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Image;
}

namespace game {

class FruitManager;

class FruitManagerUI : public engine::Behaviour<FruitManagerUI> {
 public:
  engine::Image* nextFruitImage = nullptr;
  FruitManager* fruitManager = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void UpdateNextFruitImage();

 private:
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

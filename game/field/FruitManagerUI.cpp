/*
 * Refreshes the next-piece picture whenever FruitManager announces a new index. If no manager was
 * set, it looks for one on its own object; without a manager or an image the picture stays as it
 * is.
 */
#include "game/field/FruitManagerUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/field/FruitManager.h"

namespace game {

void FruitManagerUI::Awake() {
  subscriptions_.push_back(FruitManager::onNextFruitIndexSet.Subscribe([this] { UpdateNextFruitImage(); }));
}

void FruitManagerUI::OnDestroy() { subscriptions_.clear(); }

void FruitManagerUI::VisitReferences(engine::ReferenceMap& map) {
  map(nextFruitImage);
  map(fruitManager);
}

void FruitManagerUI::UpdateNextFruitImage() {
  if (!fruitManager) fruitManager = GetComponent<FruitManager>();
  if (fruitManager && nextFruitImage) nextFruitImage->sprite = fruitManager->GetNextFruitSprite();
}

}  // namespace game

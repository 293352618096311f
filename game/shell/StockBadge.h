#pragma once
// On a booster's stock label: the disc behind the figure shows with the label, the ad badge
// ("▶ Free") exactly while the label does not. The wallet hides the label when the stock is
// empty, and then a press plays an ad instead.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class StockBadge : public engine::Behaviour<StockBadge> {
 public:
  engine::GameObject* stockDisc = nullptr;
  engine::GameObject* adBadge = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  void Show(bool inStock);
};

}  // namespace game

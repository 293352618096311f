#include "game/shell/StockBadge.h"

#include "engine/core/GameObject.h"

namespace game {

void StockBadge::OnEnable() { Show(true); }

// Also runs when the whole button hides; the badge then hides with it, and the label's own
// return (or not) settles it again.
void StockBadge::OnDisable() { Show(false); }

void StockBadge::Show(bool inStock) {
  if (stockDisc) stockDisc->SetActive(inStock);
  if (adBadge) adBadge->SetActive(!inStock);
}

void StockBadge::VisitReferences(engine::ReferenceMap& map) {
  map(stockDisc);
  map(adBadge);
}

}  // namespace game

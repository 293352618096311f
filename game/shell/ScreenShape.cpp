/*
 * Reads the window size and safe area as one comparable value, and stores UI placements so that a
 * fitting can be repeated from the same start.
 */
#include "game/shell/ScreenShape.h"

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

ScreenShape ScreenShape::Current() {
  return {engine::Screen::width(), engine::Screen::height(), engine::Screen::safeArea()};
}

void PlacementMemory::RememberOrRestore(const std::vector<engine::RectTransform*>& elements) {
  if (!remembered_) {
    remembered_ = true;
    for (engine::RectTransform* r : elements)
      if (r)
        placements_.push_back({r, r->anchorMin(), r->anchorMax(), r->anchoredPosition(), r->sizeDelta(),
                               r->transform()->localScale()});
    return;
  }
  // Without this, SafeArea's lift of 20 would add up to 60 after three fittings.
  for (const Placement& p : placements_) {
    p.rect->SetAnchors(p.anchorMin, p.anchorMax);
    p.rect->SetSizeDelta(p.size);
    p.rect->SetAnchoredPosition(p.position);
    p.rect->transform()->SetLocalScale(p.scale);
  }
}

}  // namespace game

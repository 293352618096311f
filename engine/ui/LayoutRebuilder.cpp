/*
 * Updates canvas, rectangles and grids in that order, because a grid fits its cells to the
 * rectangle it has by then.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::LayoutRebuilder {

void ForceRebuildLayoutImmediate(RectTransform& root) {
  if (Canvas* canvas = root.gameObject()->GetComponentInParent<Canvas>()) canvas->Refresh();
  // Works downwards from root's parent rectangle; nothing above root is placed here.
  root.SyncTree();
  root.gameObject()->VisitTree(false, [](const GameObject& o) {
    for (GridLayoutGroup* grid : o.GetComponents<GridLayoutGroup>())
      if (grid->enabled()) grid->Arrange();
    return true;
  });
}

}  // namespace engine::LayoutRebuilder

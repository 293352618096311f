#pragma once
// The picker's grid of the whole catalogue. It makes only as many cells as the view holds plus
// two rows and, as the view scrolls, binds them to the entries that come into view: each cell
// shows its character and whether it is locked behind a mode or a boss, priced, unlocked by
// advertisements, chosen, or free; a tap hands the entry to the builder.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/custom/BuildYourOwnManager.h"

namespace engine {
class CanvasGroup;
class GameObject;
class GridLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class VirtualizedGrid : public engine::Behaviour<VirtualizedGrid> {
 public:
  using WobbinPtr = BuildYourOwnManager::WobbinPtr;

  // One cell's binding.
  struct SelectMenuButtonData {
    engine::GameObject* buttonGO = nullptr;
    engine::GameObject* selectedObj = nullptr;
    engine::Image* bgObj = nullptr;
    WobbinPtr wobbin;
  };

  // Configured.
  engine::RectTransform* content = nullptr;
  // Gives the columns (its fixed column count), the cell size and the spacing; it places no cells
  // itself, the grid does.
  engine::GridLayoutGroup* grid = nullptr;
  engine::ScrollRect* scrollRect = nullptr;
  // A cell: a button with the children "?", "Boss", "Image", "Selected", "BG" and "Grey" (with
  // "PriceParent"/"Price" and "Ad"/"AdCount"), and a canvas group.
  const engine::GameObject* buttonPrefab = nullptr;

  int totalCount = 0;
  int columns = 1;
  // Cell height and vertical spacing: one row.
  float cellHeight = 0;
  int visibleCount = 0;
  int pooledCount = 0;
  std::vector<engine::GameObject*> pool;
  int firstVisibleIndex = -1;
  std::vector<WobbinPtr> data;
  // The binding of each cell of the pool, at the same place.
  std::vector<SelectMenuButtonData> selectMenuButtons;

  void VisitReferences(engine::ReferenceMap& map) override;

  void Init(const std::vector<WobbinPtr>& wobbins);
  // Binds the cells to the entries in view; without force only when the first row has changed.
  void UpdateVisible(bool forceUpdate);
  void OnScroll(engine::Vec2 scrollPos);
  // Clears the choice marks of every entry and every cell.
  void Deselect();

  // The price label's width: wider for four figures; larger prices keep the configured width.
  static float PriceTextWidth(int price, float configured);

 private:
  void Bind(size_t cell, int index);
};

}  // namespace game

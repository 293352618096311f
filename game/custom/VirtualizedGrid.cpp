/*
 * Shows a long list of entries through a small pool of cells that are rebound as the view scrolls.
 * Init measures the view, makes the pool and listens to the scroll view; after that OnScroll leads
 * to UpdateVisible, which finds the first entry in view and hands the cells to Bind. Bind writes
 * an entry's state into its cell and records the parts in selectMenuButtons, where Deselect finds
 * them. Entries are held by pointer, so their flags, not the cells, carry the state that outlasts
 * a rebinding.
 */
#include "game/custom/VirtualizedGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/economy/ModesManager.h"
#include "game/field/Fruit.h"

namespace game {

namespace {

// Room below the last row, so it can be scrolled clear of the picker's lower edge.
constexpr float kContentFooter = 90;
// Locked behind a mode or a boss.
constexpr float kUnavailableAlpha = 0.3f;

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Null when the cell has no such descendant or the descendant lacks the component, so a template
// may leave parts out; callers check the result.
template <class T>
T* Part(const engine::GameObject& cell, std::string_view name) {
  engine::GameObject* o = cell.FindDescendant(name);
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

void VirtualizedGrid::VisitReferences(engine::ReferenceMap& map) {
  map(content);
  map(grid);
  map(scrollRect);
  map(pool);
  for (SelectMenuButtonData& b : selectMenuButtons) {
    map(b.buttonGO);
    map(b.selectedObj);
    map(b.bgObj);
  }
}

// The bounds are inclusive: 999 gives 70, 1000 and 9999 give 88, and 10000 gives back the width
// passed in.
float VirtualizedGrid::PriceTextWidth(int price, float configured) {
  if (price >= 1000 && price <= 9999) return 88;
  if (price < 1000) return 70;
  return configured;
}

void VirtualizedGrid::Init(const std::vector<WobbinPtr>& wobbins) {
  // Taken before the check below, so Deselect still clears the entries when a part of the grid is
  // missing.
  data = wobbins;
  totalCount = static_cast<int>(data.size());
  if (!grid || !content || !scrollRect || !buttonPrefab) {
    engine::Log::Error("the picker's grid lacks its {}; it shows no characters",
                       !grid ? "grid layout" : !content ? "content" : !scrollRect ? "scroll view" : "cell template");
    return;
  }
  // The cells are placed by their entry's index, not by the layout.
  grid->SetEnabled(false);
  // At least one column, because the row count here and the placing in Bind divide by it.
  columns = std::max(1, grid->constraintCount);
  cellHeight = grid->cellSize.y + grid->spacing.y;
  if (!scrollRect->viewport)
    if (engine::GameObject* view = scrollRect->gameObject()->FindDescendant("Viewport"))
      scrollRect->viewport = view->GetComponent<engine::RectTransform>();
  engine::RectTransform* view = scrollRect->viewport ? scrollRect->viewport : scrollRect->GetComponent<engine::RectTransform>();
  float viewHeight = view ? view->rect().height : 0;
  int rowsInView = cellHeight > 0 ? static_cast<int>(std::ceil(viewHeight / cellHeight)) : 0;
  // A view 500 high with rows of 120 gives ceil(4.17) = 5 rows, plus 2 is 7; with 3 columns that
  // is 21 cells. A view scrolled part of the way into a row shows one row more than the rounded
  // count, so the pool must exceed it.
  visibleCount = columns * (rowsInView + 2);
  pooledCount = std::min(visibleCount, totalCount);
  for (int i = 0; i < pooledCount; ++i) pool.push_back(engine::Instantiate(*buttonPrefab, grid->gameObject()));
  selectMenuButtons.assign(pool.size(), {});
  // Rounds up so a part-filled last row gets its height: 10 entries in 3 columns give (10 + 2) / 3
  // = 4 rows.
  int rows = (totalCount + columns - 1) / columns;
  content->SetSizeWithCurrentAnchors(1, static_cast<float>(rows) * cellHeight + kContentFooter);
  scrollRect->onValueChanged.AddListener([this](engine::Vec2 position) { OnScroll(position); });
  UpdateVisible(true);
}

void VirtualizedGrid::OnScroll(engine::Vec2) { UpdateVisible(false); }

void VirtualizedGrid::UpdateVisible(bool forceUpdate) {
  // The row height stays 0 when Init stopped early, and the division below needs it positive.
  if (!content || cellHeight <= 0) return;
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  // The content's y grows as the list scrolls down. At y = 250 with rows of 120 and 3 columns,
  // floor(2.08) = 2 rows have passed, so the first entry is 6.
  int first = columns * static_cast<int>(std::floor(content->anchoredPosition().y / cellHeight));
  // Pulling past the top gives a negative row, which becomes 0. At the bottom the pool stops at
  // the last entry: 20 entries and 12 cells hold it at 8. That need not begin a row, since Bind
  // places by the entry's own index.
  first = std::clamp(first, 0, std::max(0, totalCount - pooledCount));
  // Scrolling within the same row changes no binding, so the cells are left alone until another
  // entry comes first.
  if (!forceUpdate && first == firstVisibleIndex) return;
  firstVisibleIndex = first;
  for (size_t i = 0; i < pool.size(); ++i) {
    int index = first + static_cast<int>(i);
    if (index >= totalCount) {
      pool[i]->SetActive(false);
      continue;
    }
    Bind(i, index);
  }
}

void VirtualizedGrid::Bind(size_t cell, int index) {
  engine::GameObject& c = *pool[cell];
  c.SetActive(true);
  // Entry 7 in 3 columns lands in column 1, row 2; y is negative because rows run downward from
  // the top.
  float x = (grid->cellSize.x + grid->spacing.x) * static_cast<float>(index % columns);
  float y = -cellHeight * static_cast<float>(index / columns);
  if (auto* rect = c.GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({x, y});
  const WobbinPtr& entry = data[static_cast<size_t>(index)];
  BuildYourOwnManager::WobbinsData& w = *entry;

  engine::GameObject* modeLock = c.FindDescendant("?");
  engine::GameObject* bossLock = c.FindDescendant("Boss");
  auto* group = c.GetComponent<engine::CanvasGroup>();
  Show(modeLock, false);
  Show(bossLock, false);
  float alpha = 1;
  // Unlocked or chosen entries stay available whatever the milestones say.
  bool taken = w.isUnlocked || w.selected;
  // A milestone reached since the last binding makes the entry available at once.
  w.notAvail = false;
  // The mode lock goes first: an entry with both numbers set is held by its mode alone, and its
  // boss is not looked at. Zero means no lock, so mode 0 cannot serve as one.
  if (w.secret > 0 && !taken) {
    if (!ModesManager::ModesPassedKey(w.secret).Get()) {
      alpha = kUnavailableAlpha;
      w.notAvail = true;
      Show(modeLock, true);
    }
  } else if (w.boss > 0 && !taken) {
    if (!ModesManager::ModesBossKey(w.boss).Get()) {
      alpha = kUnavailableAlpha;
      w.notAvail = true;
      Show(bossLock, true);
    }
  }
  if (group) group->alpha = alpha;

  auto* picture = Part<engine::Image>(c, "Image");
  if (picture) {
    const Fruit* fruit = w.prefap ? w.prefap->GetComponent<Fruit>() : nullptr;
    // Assigned even when there is no fruit, or a reused cell would keep the picture of its
    // previous entry.
    picture->sprite = fruit ? fruit->GetSprite() : nullptr;
    picture->color = w.notAvail ? engine::Color::Black() : engine::Color::White();
  }
  engine::GameObject* selected = c.FindDescendant("Selected");
  auto* bg = Part<engine::Image>(c, "BG");
  Show(selected, w.selected);
  BuildYourOwnManager* builder = BuildYourOwnManager::Instance;
  if (bg && builder) bg->sprite = w.selected ? builder->spriteSelected : builder->spriteUnselected;

  engine::GameObject* grey = c.FindDescendant("Grey");
  bool free = w.price <= 0 && w.adCount <= 0;
  // The cover with the price or the advertisement count goes away for entries that cost nothing,
  // are unlocked or are chosen.
  Show(grey, !(free || w.isUnlocked || w.selected));
  if (grey && grey->activeSelf()) {
    engine::GameObject* priceParent = grey->FindDescendant("PriceParent");
    engine::GameObject* ad = grey->FindDescendant("Ad");
    // A price wins over advertisements when an entry has both.
    if (w.price > 0) {
      Show(priceParent, true);
      Show(ad, false);
      if (auto* price = Part<engine::Text>(*grey, "Price")) {
        price->text = std::to_string(w.price);
        float width = price->rectTransform()->rect().width;
        price->rectTransform()->SetSizeWithCurrentAnchors(0, PriceTextWidth(w.price, width));
      }
    } else if (w.adCount > 0) {
      Show(priceParent, false);
      Show(ad, true);
      if (auto* count = Part<engine::Text>(*grey, "AdCount"))
        count->text = std::to_string(w.adViewed) + "/" + std::to_string(w.adCount);
    }
  }
  selectMenuButtons[cell] = {&c, selected, bg, entry};

  if (auto* button = c.GetComponent<engine::Button>()) {
    // The cell was bound to other entries before; without this a tap would also report those. The
    // new listener holds its own copy of the entry pointer.
    button->onClick.RemoveAllListeners();
    // The slot is read at the tap: the same cell serves every slot's picker.
    button->onClick.AddListener([entry, selected, grey, bg] {
      if (BuildYourOwnManager* b = BuildYourOwnManager::Instance)
        b->ClickedOnAnyButton(entry, selected, grey, b->currentMenuIndex, bg);
    });
  }
}

void VirtualizedGrid::Deselect() {
  // Entries outside the view have no cell, so their flags are cleared here and Bind shows the
  // result when they scroll in.
  for (const WobbinPtr& entry : data) entry->selected = false;
  BuildYourOwnManager* builder = BuildYourOwnManager::Instance;
  for (SelectMenuButtonData& b : selectMenuButtons) {
    Show(b.selectedObj, false);
    if (b.bgObj && builder) b.bgObj->sprite = builder->spriteUnselected;
  }
}

}  // namespace game

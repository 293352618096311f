/*
 * Arrange collects the active children that have a RectTransform, settles how many columns and
 * rows there are, aligns the block they fill, and hands each child its box through Place. It runs
 * on enable and again every LateUpdate, so changed settings or children are picked up without a
 * notification.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Rounds up so a part-filled line counts: 5 cells at 3 per line need 2 lines.
int CeilDiv(int count, int per) { return (count + per - 1) / per; }

// Anchors the child at the grid's upper-left corner and gives it the box at `position`
// (measured right and down from that corner) with `size`. Unchanged values are left alone, so a
// settled grid costs nothing.
void Place(RectTransform& child, Vec2 position, Vec2 size) {
  const Vec2 corner(0.0f, 1.0f);
  if (child.anchorMin() != corner || child.anchorMax() != corner) child.SetAnchors(corner, corner);
  if (child.sizeDelta() != size) child.SetSizeDelta(size);
  // The anchored position is where the pivot goes, with y pointing up, so a 100 by 100 box at (0,
  // 0) with a centred pivot gets (50, -50).
  Vec2 anchored(position.x + size.x * child.pivot().x, -position.y - size.y * (1 - child.pivot().y));
  if (child.anchoredPosition() != anchored) child.SetAnchoredPosition(anchored);
}

}  // namespace

void GridLayoutGroup::OnEnable() { Arrange(); }

void GridLayoutGroup::LateUpdate() { Arrange(); }

void GridLayoutGroup::Arrange() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> cells;
  GameObject& o = *gameObject();
  for (int i = 0; i < o.childCount(); ++i) {
    GameObject* child = o.child(i);
    if (!child->activeSelf()) continue;
    if (auto* rt = child->GetComponent<RectTransform>()) cells.push_back(rt);
  }
  if (cells.empty()) return;
  int count = static_cast<int>(cells.size());
  Rect area = self->rect();
  // Keeps a zero or negative setting from dividing by zero in CeilDiv.
  int fixed = std::max(1, constraintCount);

  int columns = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    columns = fixed;
    rows = CeilDiv(count, columns);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = fixed;
    columns = CeilDiv(count, rows);
  } else {
    // As many as fit; spacing only goes between cells.
    auto fit = [](float space, int pad, float cell, float gap) {
      // The added gap makes up for the last cell having none: 320 wide with cells of 100 and gaps
      // of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that fits exactly.
      return std::max(1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
    };
    // A step of zero or less cannot be divided by, so the cells all count as fitting.
    columns = cellSize.x + spacing.x <= 0 ? count : fit(area.width, padding.horizontal(), cellSize.x, spacing.x);
    rows = cellSize.y + spacing.y <= 0 ? count : fit(area.height, padding.vertical(), cellSize.y, spacing.y);
  }

  int perLine = startAxis == Axis::Horizontal ? columns : rows;
  // Counts only lines that hold cells, so 2 cells in a 3-column grid are aligned as a block 2
  // wide.
  int usedColumns = startAxis == Axis::Horizontal ? std::min(columns, count) : std::min(columns, CeilDiv(count, perLine));
  int usedRows = startAxis == Axis::Horizontal ? std::min(rows, CeilDiv(count, perLine)) : std::min(rows, count);
  usedColumns = std::max(1, usedColumns);
  usedRows = std::max(1, usedRows);

  Vec2 block(usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
             usedRows * cellSize.y + (usedRows - 1) * spacing.y);
  // The fraction shares out the space left over: 320 wide with a 210 block, no padding and a
  // fraction of 0.5 starts at 55.
  float startX = padding.left + (area.width - block.x - padding.horizontal()) * HorizontalFraction(childAlignment);
  float startY = padding.top + (area.height - block.y - padding.vertical()) * VerticalFraction(childAlignment);
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (int i = 0; i < count; ++i) {
    int column = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
    int row = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
    // Mirrors within the used columns, so with 3 of them column 0 becomes 2.
    if (fromRight) column = usedColumns - 1 - column;
    if (fromBottom) row = usedRows - 1 - row;
    Place(*cells[i], {startX + (cellSize.x + spacing.x) * column, startY + (cellSize.y + spacing.y) * row}, cellSize);
  }
}

}  // namespace engine

#pragma once
// Places the active children of its object in a grid of equal cells: from `startCorner`, filling
// rows first (startAxis Horizontal) or columns first, `spacing` apart, inside `padding`, the
// block of cells aligned by childAlignment. The column (or row) count is fixed by the constraint
// or, when Flexible, is as many as fit. Each child is anchored to the grid's upper-left corner and
// given the cell size.
//
// While enabled it places the children every frame (after Update) and on
// LayoutRebuilder::ForceRebuildLayoutImmediate; code that places the children itself disables
// it and reads its settings.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class GridLayoutGroup : public Behaviour<GridLayoutGroup> {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  RectOffset padding;
  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{0.0f, 0.0f};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  // Columns or rows of a fixed constraint; at least 1.
  int constraintCount = 2;

  // Places the children now.
  void Arrange();

  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace engine

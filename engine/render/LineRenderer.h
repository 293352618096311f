#pragma once
// A polyline of constant width and colour.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Behaviour<LineRenderer, Renderer> {
 public:
  float width = 0.1f;
  Color color = Color::White();
  // Points are world positions; otherwise they are local to the object.
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points start at the origin.
  void SetPositionCount(int count);
  // An index outside the line is refused with a warning.
  void SetPosition(int index, Vec3 position);
  // Outside the line it reads the origin.
  Vec3 GetPosition(int index) const;
  const std::vector<Vec3>& positions() const { return positions_; }

  // The points in world space, widened by the line's width.
  Bounds bounds() const override;

 private:
  std::vector<Vec3> positions_ = std::vector<Vec3>(2, Vec3(0));
};

}  // namespace engine

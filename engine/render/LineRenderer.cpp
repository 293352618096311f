/*
 * Stores a polyline's points and answers for their world-space box. Point access is
 * bounds-checked, so the count has to be raised before a new index is written.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0)); }

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("line of {}: point {} is outside its {} points", gameObject()->name, index, positionCount());
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return positions_[static_cast<size_t>(index)];
}

Bounds LineRenderer::bounds() const {
  if (positions_.empty()) return {transform()->position(), Vec3(0)};
  auto world = [this](Vec3 p) { return useWorldSpace ? p : transform()->TransformPoint(p); };
  Bounds out{world(positions_.front()), Vec3(0)};
  // Local points are transformed one by one before they are boxed, so a rotated line still gets a
  // tight box.
  for (Vec3 p : positions_) out.Encapsulate(world(p));
  // A width of 0.1 moves each face out by 0.05.
  out.size += Vec3(width);
  return out;
}

}  // namespace engine

#pragma once
// Conversions between screen pixels and UI rectangles. `camera` is the camera of the rectangle's
// canvas (Canvas::eventCamera()); null stands for an overlay canvas, whose world space is the
// screen itself.
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

namespace RectTransformUtility {

Ray ScreenPointToRay(const Camera* camera, Vec2 screenPoint);
Vec2 WorldToScreenPoint(const Camera* camera, Vec3 worldPoint);
// Where the screen point's ray meets the rectangle's plane; empty when it runs parallel to the
// plane or meets it behind the camera.
std::optional<Vec3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                       const Camera* camera);
// The same point in the rectangle's local space (pivot at the origin).
std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                       const Camera* camera);
// Edges count as inside.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera);
// The same, given the rectangle's parent rectangle (RectTransform::parentRect()).
bool RectangleContainsScreenPoint(const RectTransform& rect, const Rect& parentRect, Vec2 screenPoint,
                                  const Camera* camera);
// The screen-space box around the rectangle's corners.
Rect ScreenRect(const RectTransform& rect, const Camera* camera);

}  // namespace RectTransformUtility

}  // namespace engine

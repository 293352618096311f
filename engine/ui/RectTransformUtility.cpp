/*
 * Turns screen pixels into rays, rays into points on a rectangle's plane, and those points into
 * the rectangle's local space, where the hit test is a plain comparison of x and y. Each step
 * builds on the one before and hands on an empty result when the plane is not met. The other way
 * round, the four world corners are projected and boxed. With a null camera, screen and world
 * share x and y in both directions.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::RectTransformUtility {

namespace {
// Far enough behind every overlay element for its ray to start in front of it.
constexpr float kOverlayRayStart = -10000.0f;
}  // namespace

Ray ScreenPointToRay(const Camera* camera, Vec2 screenPoint) {
  if (camera) return camera->ScreenPointToRay(screenPoint);
  return {{screenPoint, kOverlayRayStart}, {0, 0, 1}};
}

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 worldPoint) {
  return camera ? Vec2(camera->WorldToScreenPoint(worldPoint)) : Vec2(worldPoint);
}

std::optional<Vec3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                       const Camera* camera) {
  Ray ray = ScreenPointToRay(camera, screenPoint);
  const Transform& t = *rect.transform();
  Vec3 normal = t.rotation() * Vec3(0, 0, 1);
  float facing = glm::dot(ray.direction, normal);
  // Also keeps the division below away from zero. Only the size of `facing` counts, so an element
  // seen from its back is hit too.
  if (std::abs(facing) < 1e-6f) return std::nullopt;
  // The pivot lies in the plane, so this is the distance along the ray: an overlay ray starting at
  // z = -10000 meets an unrotated element at z = 0 after 10000 / 1.
  float distance = glm::dot(t.position() - ray.origin, normal) / facing;
  if (distance < 0) return std::nullopt;
  return ray.GetPoint(distance);
}

std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                       const Camera* camera) {
  std::optional<Vec3> world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
  if (!world) return std::nullopt;
  return Vec2(rect.transform()->InverseTransformPoint(*world));
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera) {
  return RectangleContainsScreenPoint(rect, rect.parentRect(), screenPoint, camera);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Rect& parentRect, Vec2 screenPoint,
                                  const Camera* camera) {
  std::optional<Vec2> local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
  if (!local) return false;
  Rect r = rect.RectIn(parentRect);
  return local->x >= r.x && local->x <= r.x + r.width && local->y >= r.y && local->y <= r.y + r.height;
}

Rect ScreenRect(const RectTransform& rect, const Camera* camera) {
  auto corners = rect.GetWorldCorners();
  // Rotation can put any corner outermost, so the box starts at one corner and grows over all
  // four.
  Vec2 lo = WorldToScreenPoint(camera, corners[0]), hi = lo;
  for (const Vec3& corner : corners) {
    Vec2 p = WorldToScreenPoint(camera, corner);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine::RectTransformUtility

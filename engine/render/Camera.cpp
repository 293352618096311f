/*
 * Converts between world space, camera space and screen pixels, and builds the view and projection
 * matrices. Point conversions go through camera space, where z is the distance along the view
 * direction, and size the view at that depth from either the orthographic size or the field of
 * view. Cameras enter the current runtime's list when enabled and leave it when disabled, and
 * main-camera lookup searches that list.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Half the view's height at a distance of one unit.
float TanHalfFov(float fieldOfView) { return std::tan(glm::radians(fieldOfView) * 0.5f); }
}  // namespace

// The casts keep the fraction: 1920 by 1080 gives about 1.78, where integer division would give 1.
float Camera::aspect() { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

// Undoes position, then rotation; the transform's scale is left out, so z stays in world units.
Vec3 Camera::ToCameraSpace(Vec3 world) const {
  const Transform& t = *transform();
  return glm::inverse(t.rotation()) * (world - t.position());
}

Vec3 Camera::FromCameraSpace(Vec3 local) const {
  const Transform& t = *transform();
  return t.position() + t.rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 local = ToCameraSpace(world);
  // Half extents of the view at the point's depth; a point in the camera's own plane would
  // divide by zero, so it is taken a hair in front.
  float depth = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
  float halfHeight = orthographic ? orthographicSize : depth * TanHalfFov(fieldOfView);
  float halfWidth = halfHeight * aspect();
  Vec2 ndc(local.x / halfWidth, local.y / halfHeight);
  // Maps -1..1 to 0..size: with orthographicSize 5 and a height of 1080, a local y of 2.5 gives
  // 0.5, then pixel 810.
  Vec2 pixels = (ndc + 1.0f) * 0.5f * Vec2(Screen::width(), Screen::height());
  // z is the unclamped depth, negative for a point behind the camera.
  return {pixels, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 ndc = Vec2(screen) / Vec2(Screen::width(), Screen::height()) * 2.0f - 1.0f;
  float halfHeight = orthographic ? orthographicSize : screen.z * TanHalfFov(fieldOfView);
  float halfWidth = halfHeight * aspect();
  return FromCameraSpace({ndc.x * halfWidth, ndc.y * halfHeight, screen.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec3 origin = ScreenToWorldPoint({screen, nearClipPlane});
  // Perspective rays fan out from the camera's position, so nearClipPlane must not be zero there:
  // normalizing a zero vector has no valid result.
  Vec3 direction = orthographic ? transform()->forward() : glm::normalize(origin - transform()->position());
  return {origin, direction};
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = *transform();
  // The offset is applied before the rotation, so it moves the eye along the camera's own axes.
  Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
                       glm::translate(Mat4(1.0f), viewOffset);
  // Our cameras look along +z; OpenGL's eye looks along -z.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

// The first tagged camera in list order wins; with none tagged the first in the list serves, and
// an empty list gives null.
Camera* CameraList::main() const {
  for (Camera* c : cameras_)
    if (c->gameObject()->tag == "MainCamera") return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

Camera* Camera::main() { return Runtime::Current().cameras().main(); }

const std::vector<Camera*>& Camera::allCameras() { return Runtime::Current().cameras().all(); }

void Camera::OnEnable() { Runtime::Current().cameras().Add(this); }

void Camera::OnDisable() { Runtime::Current().cameras().Remove(this); }

}  // namespace engine

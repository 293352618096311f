#pragma once
// A camera looks along its object's forward axis (+z of its rotation) with its up as screen up;
// the viewport is the whole screen. Screen points are pixels from the bottom-left corner; the z
// of a screen point is the distance in front of the camera, in world units, along its forward
// axis.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

// The enabled cameras of one run, in the order they were enabled; the runtime keeps them.
class CameraList {
 public:
  void Add(Camera* camera) { cameras_.push_back(camera); }
  void Remove(Camera* camera) { std::erase(cameras_, camera); }
  // The first tagged "MainCamera", else the first; null when none.
  Camera* main() const;
  const std::vector<Camera*>& all() const { return cameras_; }

 private:
  std::vector<Camera*> cameras_;
};

class Camera : public Behaviour<Camera> {
 public:
  bool orthographic = true;
  // Half the height of the view in world units (orthographic).
  float orthographicSize = 5;
  // Vertical field of view in degrees (perspective).
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor = Color::Hex(0x314D79);
  // Shifts only the drawn picture, in camera space (world units): a jolt of the view. Screen and
  // world conversions leave it out, so aim and framing never follow it.
  Vec3 viewOffset{0.0f};

  // Screen width over height.
  static float aspect();

  Vec3 WorldToScreenPoint(Vec3 world) const;
  // `screen.z` is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the near plane through the screen point, away from the camera.
  Ray ScreenPointToRay(Vec2 screen) const;

  // For backends: world to eye space (eye looks down -z, as OpenGL expects), `viewOffset`
  // included, and eye to clip space.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  // The current run's first enabled camera tagged "MainCamera", else its first enabled camera;
  // null when none.
  static Camera* main();
  // Every enabled camera of active objects in the current run, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Camera space: x right, y up, z forward.
  Vec3 ToCameraSpace(Vec3 world) const;
  Vec3 FromCameraSpace(Vec3 local) const;
};

}  // namespace engine

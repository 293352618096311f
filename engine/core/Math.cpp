#include "engine/core/Math.h"

#include <glm/gtx/euler_angles.hpp>

namespace engine {

Quat EulerDegrees(Vec3 d) {
  Vec3 r = glm::radians(d);
  // z first, then x, then y: the order a level designer expects from inspector angles.
  return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) * glm::angleAxis(r.z, Vec3(0, 0, 1));
}

Quat EulerDegrees(float x, float y, float z) { return EulerDegrees(Vec3(x, y, z)); }

Vec3 ToEulerDegrees(Quat q) {
  // Inverse of EulerDegrees: R = Ry * Rx * Rz.
  Mat4 m = glm::mat4_cast(glm::normalize(q));
  float x, y, z;
  glm::extractEulerAngleYXZ(m, y, x, z);
  Vec3 d = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    while (d[i] < 0) d[i] += 360.0f;
    while (d[i] >= 360.0f) d[i] -= 360.0f;
  }
  return d;
}

Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine

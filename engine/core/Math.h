#pragma once
// Shared math types: points, rotations and colours in world units.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// A rotation from Euler angles in degrees, applied z, then x, then y.
Quat EulerDegrees(Vec3 degrees);
Quat EulerDegrees(float x, float y, float z);
// Euler angles in degrees (0..360) of a rotation.
Vec3 ToEulerDegrees(Quat q);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB, fully opaque.
  static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  friend bool operator==(const Color&, const Color&) = default;
};

Color Lerp(const Color& a, const Color& b, float t);

// An axis-aligned rectangle: lower-left corner and size (screen pixels, texture pixels or UI
// units, depending on who holds it).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 size{0.0f};

  Vec3 extents() const { return size * 0.5f; }
  Vec3 min() const { return center - extents(); }
  Vec3 max() const { return center + extents(); }
  static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, max - min}; }
  // Grows the box just enough to hold `point`.
  void Encapsulate(Vec3 point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }
};

// A half-line in world space; `direction` is unit length.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine

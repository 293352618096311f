#pragma once
// Triangle geometry in local units, shared by mesh renderers. Triangles wind counter-clockwise
// seen from outside: cross(b - a, c - a) points along the outward normal.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> triangles;  // three vertex indices each
  // A closed surface: its inside is never seen, so the triangles facing away need no drawing.
  bool closed = false;

  // The box around the vertices, in local units.
  Bounds bounds() const;

  // The standard shapes, one unit across, centred on the origin; all but the quad are closed.
  static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);  // diameter 1
  static std::shared_ptr<Mesh> Capsule(int segments = 24, int capRings = 8);  // along y: height 2, diameter 1
  static std::shared_ptr<Mesh> Box();                                        // edges 1
  static std::shared_ptr<Mesh> Quad();  // 1 x 1 in the xy plane, facing -z (towards the default camera)
};

}  // namespace engine

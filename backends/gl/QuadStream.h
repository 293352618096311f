#pragma once
// Quads gathered on the CPU for one pass, uploaded at once and drawn in ranges. Sprites, lines,
// particles, UI images and glyphs all become quads.
#include <array>
#include <vector>

#include "backends/gl/GpuCache.h"

namespace backends {

using Quad = std::array<Vertex, 4>;  // lower-left, upper-left, upper-right, lower-right

class QuadStream {
 public:
  QuadStream();
  ~QuadStream();
  QuadStream(const QuadStream&) = delete;
  QuadStream& operator=(const QuadStream&) = delete;

  void Clear() { vertices_.clear(); }
  // Index of the quad just added.
  size_t Add(const Quad& quad);
  size_t quadCount() const { return vertices_.size() / 4; }
  // Sends the gathered quads to the GPU; call before drawing them.
  void Upload();
  void Draw(size_t firstQuad, size_t count);

 private:
  void GrowIndices(size_t quads);

  std::vector<Vertex> vertices_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint ibo_ = 0;
  size_t vboQuads_ = 0;
  size_t iboQuads_ = 0;
};

// A quad from four corners with a uv rectangle, one colour and one normal.
Quad MakeQuad(const std::array<engine::Vec3, 4>& corners, engine::Vec2 uvMin, engine::Vec2 uvMax,
              const engine::Color& color, engine::Vec3 normal = engine::Vec3(0, 0, -1));

}  // namespace backends

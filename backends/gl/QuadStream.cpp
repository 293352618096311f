/*
 * Gathers quads as four vertices each in a CPU vector, then draws ranges of them as indexed
 * triangles from one vertex array. Add returns the index that Draw later takes as its first quad.
 * Upload has to run between the last Add and the first Draw, since it fills the vertex buffer and
 * makes sure the index buffer reaches far enough. Both GPU buffers only ever grow, so a later pass
 * reuses their room.
 */
#include "backends/gl/QuadStream.h"

#include <algorithm>
#include <cstdint>

namespace backends {

namespace {

// Adding a half before the cast rounds to the nearest byte, so 0.5 gives 128; the clamp keeps the
// result within 0 to 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

Quad MakeQuad(const std::array<engine::Vec3, 4>& corners, engine::Vec2 uvMin, engine::Vec2 uvMax,
              const engine::Color& color, engine::Vec3 normal) {
  const engine::Vec2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
  Quad q;
  for (int i = 0; i < 4; ++i) {
    q[i].position = corners[i];
    q[i].normal = normal;
    q[i].uv = uvs[i];
    q[i].color[0] = ToByte(color.r);
    q[i].color[1] = ToByte(color.g);
    q[i].color[2] = ToByte(color.b);
    q[i].color[3] = ToByte(color.a);
  }
  return q;
}

QuadStream::QuadStream() {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  DescribeVertexLayout();
  glGenBuffers(1, &ibo_);
  // The vertex array remembers this binding, which is why it is made while vao_ is bound and why
  // GrowIndices binds vao_ alone before filling the indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBindVertexArray(0);
  GrowIndices(1024);
}

QuadStream::~QuadStream() {
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
}

size_t QuadStream::Add(const Quad& quad) {
  vertices_.insert(vertices_.end(), quad.begin(), quad.end());
  return quadCount() - 1;
}

void QuadStream::GrowIndices(size_t quads) {
  std::vector<std::uint32_t> indices;
  indices.reserve(quads * 6);
  for (size_t q = 0; q < quads; ++q) {
    auto b = static_cast<std::uint32_t>(q * 4);
    // Two triangles sharing the diagonal from b to b + 2: quad 1 gives 4, 5, 6 and 4, 6, 7.
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  glBindVertexArray(vao_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  iboQuads_ = quads;
}

void QuadStream::Upload() {
  size_t quads = quadCount();
  // At least doubling keeps regrowth rare: a 1025th quad takes the room from 1024 to 2048.
  if (quads > iboQuads_) GrowIndices(std::max(quads, iboQuads_ * 2));
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  if (quads > vboQuads_) {
    vboQuads_ = std::max(quads, vboQuads_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboQuads_ * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
}

void QuadStream::Draw(size_t firstQuad, size_t count) {
  if (count == 0) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(firstQuad * 6 * sizeof(std::uint32_t)));
  glBindVertexArray(0);
}

}  // namespace backends

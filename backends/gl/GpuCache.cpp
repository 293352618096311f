/*
 * Keeps one GPU copy per engine texture and mesh, found by the object's address. Because an
 * address can be reused after its object dies, each entry also holds a weak pointer, which tells
 * whether the copy still belongs to the object asked for. Texture and Mesh upload on a miss and
 * otherwise return what is there; DropUnused sweeps out entries whose owner is gone. The cache
 * never keeps an engine object alive, and its calls, apart from the plain lookups, need the GL
 * context current.
 */
#include "backends/gl/GpuCache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "backends/gl/MipChain.h"

namespace backends {

namespace {

PaintedBox FindPainted(const engine::Texture& texture) {
  const std::vector<std::uint8_t>& rgba = texture.pixels();
  int width = texture.width(), height = texture.height();
  // Starts inside out, so the first painted texel sets all four sides: a lone one at (3, 5) gives
  // {3, 5, 4, 6}. With none painted it stays inside out, counts as empty and is returned as zeros.
  PaintedBox box{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = &rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
    for (int x = 0; x < width; ++x)
      if (row[x * 4 + 3] != 0) {
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
      }
  }
  return box.empty() ? PaintedBox{} : box;
}

// Every level is uploaded, the smaller ones made here (see MipChain.h). The driver keeps its own
// copy of what is uploaded, so a painted texture's pixels go.
PaintedBox Upload(GLuint id, engine::Texture& texture) {
  // Has to read the pixels before they are released below.
  PaintedBox painted = FindPainted(texture);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Engine rows run from the bottom up, as GL expects.
  MipLevel larger{texture.width(), texture.height(), {}};
  const std::uint8_t* pixels = texture.pixels().data();
  for (GLint level = 0;; ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, larger.width, larger.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // GL expects the chain to go down to 1 x 1. A texture that is already 1 x 1 stops here, before
    // ReleasePixels is reached.
    if (larger.width == 1 && larger.height == 1) break;
    larger = HalveImage(pixels, larger.width, larger.height);
    // The assignment above replaced the buffer this pointed into, so it must be aimed at the new
    // level before the next upload.
    pixels = larger.rgba.data();
    // Level 1 has been made from the texture's own pixels by now, and later levels read only from
    // `larger`.
    if (level == 0) texture.ReleasePixels();
  }
  return painted;
}

// The names in `mesh` are not reset, so the caller must overwrite them or erase the entry.
void FreeMesh(GpuMesh& mesh) {
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteBuffers(1, &mesh.ibo);
  glDeleteVertexArrays(1, &mesh.vao);
}

}  // namespace

// The vertex array and the array buffer must both be bound already: each attribute records the
// buffer bound at the time of the call.
void DescribeVertexLayout() {
  auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  // Normalised, so a byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

GpuCache::GpuCache() {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter wants a mip chain, which this single level does not have.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() {
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
  for (auto& [key, entry] : meshes_) FreeMesh(entry.gpu);
  glDeleteTextures(1, &white_);
}

GLuint GpuCache::Texture(const std::shared_ptr<engine::Texture>& texture) {
  // Plain white leaves a tint unchanged when multiplied, so draws without a texture need no
  // special case.
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
  auto [it, added] = textures_.try_emplace(texture.get());
  TextureEntry& entry = it->second;
  if (!added && entry.source.lock() != texture) {
    // The address was reused by a new texture.
    glDeleteTextures(1, &entry.id);
    added = true;
  }
  if (added) {
    entry.source = texture;
    glGenTextures(1, &entry.id);
    entry.painted = Upload(entry.id, *texture);
    entry.version = texture->version();
  } else if (entry.version != texture->version()) {
    // The new pixels go into the same GL name, so an id handed out earlier remains valid.
    entry.painted = Upload(entry.id, *texture);
    entry.version = texture->version();
  }
  return entry.id;
}

PaintedBox GpuCache::Painted(const engine::Texture& texture) const {
  auto it = textures_.find(&texture);
  if (it == textures_.end()) return {0, 0, texture.width(), texture.height()};
  return it->second.painted;
}

// `mesh` must not be null. The reference returned stays good while other entries are added, until
// this one is dropped.
const GpuMesh& GpuCache::Mesh(const std::shared_ptr<engine::Mesh>& mesh) {
  auto [it, added] = meshes_.try_emplace(mesh.get());
  MeshEntry& entry = it->second;
  // A live mesh is uploaded once; unlike textures, no version is compared here.
  if (!added && entry.source.lock() == mesh) return entry.gpu;
  if (!added) FreeMesh(entry.gpu);
  entry.source = mesh;

  std::vector<Vertex> vertices(mesh->vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = mesh->vertices[i];
    // Short or missing arrays are filled in: with 4 vertices and 2 normals, the last two face (0,
    // 0, -1).
    vertices[i].normal = i < mesh->normals.size() ? mesh->normals[i] : engine::Vec3(0, 0, -1);
    vertices[i].uv = i < mesh->uv.size() ? mesh->uv[i] : engine::Vec2(0);
    for (auto& c : vertices[i].color) c = 255;
  }
  GpuMesh& gpu = entry.gpu;
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  DescribeVertexLayout();
  glGenBuffers(1, &gpu.ibo);
  // The vertex array remembers this binding, so it has to be bound at this point and is unbound
  // only at the end.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->triangles.size() * sizeof(std::uint32_t)),
               mesh->triangles.data(), GL_STATIC_DRAW);
  gpu.indexCount = static_cast<GLsizei>(mesh->triangles.size());
  gpu.bounds = mesh->bounds();
  glBindVertexArray(0);
  return gpu;
}

void GpuCache::DropUnused() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      // erase returns the next entry, so the loop steps forward itself only when it keeps one.
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      FreeMesh(it->second.gpu);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace backends

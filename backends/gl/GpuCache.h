#pragma once
// GPU copies of engine textures and meshes, made on first use and refreshed when a texture's
// version changes. Entries of textures and meshes that are gone are dropped once a frame.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "backends/gl/Gl.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace backends {

// The vertex layout every draw uses.
struct Vertex {
  engine::Vec3 position;
  engine::Vec3 normal;
  engine::Vec2 uv;
  std::uint8_t color[4];
};

// Points `vao`'s attributes at Vertex fields in the bound array buffer.
void DescribeVertexLayout();

struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
  // The box around the uploaded vertices, in the mesh's own units.
  engine::Bounds bounds;
};

// The texels of a texture that are not fully transparent lie in [x0, x1) x [y0, y1), rows from
// the bottom up as the texture's; empty when every texel is.
struct PaintedBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  GLuint Texture(const std::shared_ptr<engine::Texture>& texture);
  GLuint whiteTexture() const { return white_; }
  // The painted part of a texture `Texture` has made the GPU copy of (the whole of any other).
  PaintedBox Painted(const engine::Texture& texture) const;
  const GpuMesh& Mesh(const std::shared_ptr<engine::Mesh>& mesh);
  // Frees what belongs to textures and meshes nobody holds any more.
  void DropUnused();

 private:
  struct TextureEntry {
    std::weak_ptr<engine::Texture> source;
    GLuint id = 0;
    std::uint64_t version = 0;
    PaintedBox painted;
  };
  struct MeshEntry {
    std::weak_ptr<engine::Mesh> source;
    GpuMesh gpu;
  };

  std::unordered_map<const engine::Texture*, TextureEntry> textures_;
  std::unordered_map<const engine::Mesh*, MeshEntry> meshes_;
  GLuint white_ = 0;
};

}  // namespace backends

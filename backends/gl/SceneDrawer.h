#pragma once
// Draws the world renderers of the live scenes for one camera: opaque meshes first with depth,
// then sprites, lines, particles and see-through meshes by sorting order and distance, batched
// while their material and texture stay the same.
#include <memory>
#include <vector>

#include "backends/gl/QuadStream.h"
#include "backends/gl/ShaderLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace backends {

class SceneDrawer {
 public:
  SceneDrawer(ShaderLibrary& shaders, GpuCache& cache);
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Gathers the enabled renderers of active objects; once a frame, before the cameras draw.
  void CollectRenderers();
  // Among them are meshes, which need a depth buffer to be drawn into.
  bool hasMeshes() const { return hasMeshes_; }
  void Draw(const engine::Camera& camera, const FrameUniforms& frame);

 private:
  enum class Kind { Sprite, Line, Particles, Mesh };
  struct Item {
    engine::Renderer* renderer;
    Kind kind;
    MaterialShader* shader;
    GLuint texture;
    engine::Bounds bounds;  // world space
    float distance;         // of the box's centre from the camera, along its view
    size_t sceneOrder;
    size_t firstQuad = 0;
    size_t quadCount = 0;
  };

  Item Describe(engine::Renderer& renderer, size_t sceneOrder, const engine::Camera& camera);
  // Meshes and sprites wholly outside the view: drawing them would shade vertices for nothing.
  static bool OutsideView(const Item& item, const engine::Mat4& viewProjection);
  void AddQuads(Item& item, const engine::Camera& camera);
  void DrawMesh(const Item& item, const FrameUniforms& frame);

  ShaderLibrary& shaders_;
  GpuCache& cache_;
  QuadStream stream_;
  std::vector<engine::Renderer*> renderers_;
  bool hasMeshes_ = false;
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
  std::vector<engine::Particle> particles_;
  std::shared_ptr<engine::Texture> particleDot_;
};

}  // namespace backends

#pragma once
// Draws a mesh with its object's transform.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Behaviour<MeshRenderer, Renderer> {
 public:
  std::shared_ptr<Mesh> mesh;

  // The mesh's box carried into the world; a point at the object without a mesh.
  Bounds bounds() const override;
};

}  // namespace engine

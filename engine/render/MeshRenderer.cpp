/*
 * Boxes the transformed corners of the mesh's local box, not its single vertices.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
  if (!mesh) return {transform()->position(), Vec3(0)};
  return TransformBounds(transform()->localToWorldMatrix(), mesh->bounds());
}

}  // namespace engine

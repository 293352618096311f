#pragma once
// Base of everything drawn: a material (shared, or the renderer's own copy), a drawing order and
// world-space bounds. Backends draw renderers with material(): the own copy when there is one.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  // Higher orders draw later, on top.
  int sortingOrder = 0;

  // The material as assigned, shared with every renderer that was given it. Assigning one
  // drops this renderer's own copy.
  const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material: a copy of the shared one, made on the first ask, so changing
  // it leaves other renderers alone. Null when the renderer has no material at all.
  std::shared_ptr<Material> material();
  // Gives the renderer `material` as its own.
  void SetMaterial(std::shared_ptr<Material> material);
  // What the renderer draws with: its own copy when it has one, else the shared material.
  const std::shared_ptr<Material>& drawMaterial() const { return own_ ? own_ : shared_; }

  virtual Bounds bounds() const = 0;

 protected:
  Renderer() = default;
  // An object copy gets its own copy of an own material, never the original's.
  Renderer(const Renderer& other);

 private:
  std::shared_ptr<Material> shared_;
  std::shared_ptr<Material> own_;
};

// The world-space box around a local box carried by `localToWorld`.
Bounds TransformBounds(const Mat4& localToWorld, const Bounds& local);

}  // namespace engine

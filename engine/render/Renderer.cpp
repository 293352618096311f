/*
 * Manages which material a renderer holds and boxes transformed bounds. Copies of a renderer keep
 * sharing the shared material but duplicate an own one.
 */
#include "engine/render/Renderer.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other),
      sortingOrder(other.sortingOrder),
      shared_(other.shared_),
      own_(other.own_ ? std::make_shared<Material>(*other.own_) : nullptr) {}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  shared_ = std::move(material);
  own_.reset();
}

std::shared_ptr<Material> Renderer::material() {
  if (!own_ && shared_) own_ = std::make_shared<Material>(*shared_);
  return own_;
}

// Leaves the shared material in place, so passing null returns the renderer to drawing with it.
void Renderer::SetMaterial(std::shared_ptr<Material> material) { own_ = std::move(material); }

Bounds TransformBounds(const Mat4& localToWorld, const Bounds& local) {
  Vec3 lo = local.min(), hi = local.max();
  Bounds out{Vec3(localToWorld * Vec4(lo, 1)), Vec3(0)};
  // The bits of i pick the corner: 5 takes high x, low y, high z. Corner 0 already seeded the box.
  for (int i = 1; i < 8; ++i) {
    Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    out.Encapsulate(Vec3(localToWorld * Vec4(corner, 1)));
  }
  return out;
}

}  // namespace engine

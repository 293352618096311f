#pragma once
// The guide ray under the dropper: from the dropper straight down to whatever it meets.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class LineRenderer;
}

namespace game {

class Laser : public engine::Behaviour<Laser> {
 public:
  engine::LineRenderer* lr = nullptr;
  // Layers the ray passes through.
  std::uint32_t layerMaskToIgnore = 0;

  void Start() override;
  void Update() override;
  void VisitReferences(engine::ReferenceMap& map) override;
};

}  // namespace game

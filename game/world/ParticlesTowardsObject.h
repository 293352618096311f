#pragma once
// Steers every live particle of the emitter on its object straight towards a target, at one
// speed, so sparkles gather into the target.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class Transform;
}

namespace game {

class ParticlesTowardsObject : public engine::Behaviour<ParticlesTowardsObject> {
 public:
  engine::Transform* target = nullptr;
  float speed = 5;

  void Awake() override;
  void Update() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  engine::ParticleSystem* emitter_ = nullptr;
  // Reused from frame to frame.
  std::vector<engine::Particle> particles_;
};

}  // namespace game

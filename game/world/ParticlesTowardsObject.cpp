/*
 * Each frame takes the particles out of the emitter, replaces their velocities with ones towards
 * the target and hands them back, so earlier velocities do not carry over.
 */
#include "game/world/ParticlesTowardsObject.h"

#include "engine/core/GameObject.h"

namespace game {

void ParticlesTowardsObject::Awake() { emitter_ = GetComponent<engine::ParticleSystem>(); }

void ParticlesTowardsObject::VisitReferences(engine::ReferenceMap& map) {
  map(target);
  map(emitter_);
}

void ParticlesTowardsObject::Update() {
  if (!target || !emitter_) return;
  int count = emitter_->GetParticles(particles_);
  engine::Transform& own = *emitter_->transform();
  engine::Vec3 goal = own.InverseTransformPoint(target->position());
  for (int i = 0; i < count; ++i) {
    engine::Particle& p = particles_[static_cast<size_t>(i)];
    engine::Vec3 toGoal = goal - p.position;
    float distance = glm::length(toGoal);
    // A particle on the target has no direction, and dividing by its near-zero distance would be
    // meaningless, so it gets no velocity.
    engine::Vec3 direction = distance > 1e-5f ? toGoal / distance : engine::Vec3(0.0f);
    p.velocity = own.TransformDirection(direction) * speed;
  }
  emitter_->SetParticles(particles_, count);
}

}  // namespace game

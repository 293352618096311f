/*
 * Emits, moves and retires particles, one simulation step per LateUpdate. A step ages the live
 * particles, removes the dead, then walks the cycle time forward, handing each stretch to
 * EmitBetween, which turns bursts and rate into a count for Emit. Play resets the cycle state that
 * this walk relies on. Emission ending and playing ending are separate: a system that does not
 * loop stays playing until its last particle is gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

float Pick(Rng& random, const ParticleRange& range) {
  // A constant range takes no number from the stream, so turning a constant into a real range
  // shifts every later draw of a seeded run.
  return range.max > range.min ? random.Range(range.min, range.max) : range.min;
}

// The shortest cycle the emitter runs, so a zero duration cannot spin the loop below.
constexpr float kMinimumDuration = 1e-3f;

}  // namespace

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  // Straight down the tree, with nothing gathered first: the calls change only the systems' own
  // state, never the tree, and a merge's burst allocates nothing.
  gameObject()->VisitTree(false, [&](const GameObject& o) {
    for (const auto& c : o.components())
      if (auto* system = ComponentCast<ParticleSystem>(c.get())) f(*system);
    return true;
  });
}

void ParticleSystem::Play(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& s) {
    // Playing again while already playing changes nothing; the cycle restarts only after a Stop or
    // a natural end. Live particles are kept either way.
    if (s.state_.playing) return;
    s.state_.playing = true;
    s.state_.emitting = true;
    s.state_.time = 0;
    s.state_.emissionDebt = 0;
    s.state_.cycleStart = true;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& s) {
    s.state_.playing = false;
    s.state_.emitting = false;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& s) { s.state_.particles.clear(); });
}

void ParticleSystem::Emit(int count) {
  // Particles over the limit are dropped, not owed: a burst of 50 with room for 20 emits 20.
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) state_.particles.push_back(NewParticle());
}

int ParticleSystem::GetParticles(std::vector<Particle>& buffer) const {
  buffer.assign(state_.particles.begin(), state_.particles.end());
  return particleCount();
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count) {
  // A negative count gives an empty system.
  count = std::clamp(count, 0, std::min(static_cast<int>(particles.size()), maxParticles));
  state_.particles.assign(particles.begin(), particles.begin() + count);
}

Bounds ParticleSystem::bounds() const {
  if (state_.particles.empty()) return {transform()->position(), Vec3(0)};
  auto world = [this](Vec3 p) { return simulationSpace == ParticleSimulationSpace::World ? p : transform()->TransformPoint(p); };
  Vec3 first = world(state_.particles.front().position);
  Bounds out{first, Vec3(0)};
  for (const Particle& p : state_.particles) {
    Vec3 at = world(p.position);
    out.Encapsulate(at - Vec3(p.size * 0.5f));
    out.Encapsulate(at + Vec3(p.size * 0.5f));
  }
  return out;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Stop(false);
  Clear(false);
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  auto& live = state_.particles;
  for (Particle& p : live) {
    p.remainingLifetime -= dt;
    // Velocity changes before position, so gravity acts within the same step: from rest with
    // gravity -10 and dt 0.1, velocity becomes -1 and the particle moves -0.1.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removing the dead before emission frees their places under maxParticles, and new particles are
  // not aged in the step that creates them.
  std::erase_if(live, [](const Particle& p) { return p.remainingLifetime <= 0; });

  if (state_.emitting) {
    float cycle = std::max(duration, kMinimumDuration);
    float from = state_.time;
    float to = from + dt;
    // One step can cross several cycle ends. With duration 5, time 4.9 and dt 0.3, a looping
    // system emits for 4.9 to 5, wraps, emits for 0 to 0.2 and leaves time at 0.2.
    while (true) {
      EmitBetween(from, std::min(to, cycle));
      if (to < cycle) {
        state_.time = to;
        break;
      }
      if (!looping) {
        state_.time = cycle;
        state_.emitting = false;
        break;
      }
      to -= cycle;
      from = 0;
      state_.cycleStart = true;
    }
  }
  if (!state_.emitting && live.empty()) state_.playing = false;
}

void ParticleSystem::EmitBetween(float from, float to) {
  int due = 0;
  for (const ParticleBurst& burst : bursts) {
    // Stretches exclude their start and include their end, so a burst on the border of two steps
    // fires once. That would miss a burst at time 0, which cycleStart lets in for the first
    // stretch of a cycle.
    bool atStart = state_.cycleStart && burst.time == from;
    if (atStart || (burst.time > from && burst.time <= to)) due += burst.count;
  }
  state_.cycleStart = false;
  // The fraction carries over between steps: rate 10 at dt 0.016 owes 0.16 a step, so the seventh
  // step reaches 1.12, emits one and keeps 0.12.
  state_.emissionDebt += std::max(rateOverTime, 0.0f) * (to - from);
  int fromRate = static_cast<int>(state_.emissionDebt);
  state_.emissionDebt -= static_cast<float>(fromRate);
  Emit(due + fromRate);
}

Rng& ParticleSystem::Stream() const { return random == ParticleRandom::Effects ? EffectsRandom() : Random(); }

Particle ParticleSystem::NewParticle() {
  // The order of the draws below is part of what a seeded run repeats: direction, offset, speed,
  // lifetime, size.
  Rng& rng = Stream();
  // A direction on the cap of half-angle `shapeAngle` around local up: uniform in its cosine.
  const float pi = std::numbers::pi_v<float>;
  // Drawing the cosine evenly spreads directions evenly over the cap's area; drawing the angle
  // evenly would crowd them around the axis. An angle of 180 gives a limit of -1, the whole
  // sphere.
  float cosLimit = std::cos(glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)));
  float up = rng.Range(cosLimit, 1.0f);
  float around = rng.Range(0.0f, 2 * pi);
  float side = std::sqrt(std::max(0.0f, 1 - up * up));
  Vec3 direction(side * std::cos(around), up, side * std::sin(around));
  Vec3 offset = direction * (shapeRadius > 0 ? rng.Range(0.0f, shapeRadius) : 0.0f);

  Particle p;
  float speed = Pick(rng, startSpeed);
  p.startLifetime = p.remainingLifetime = Pick(rng, startLifetime);
  p.size = Pick(rng, startSize);
  p.color = startColor;
  // World particles take the emitter's transform once, at birth, so moving the emitter later
  // leaves them where they are.
  if (simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform()->TransformPoint(offset);
    p.velocity = transform()->TransformDirection(direction) * speed;
  } else {
    p.position = offset;
    p.velocity = direction * speed;
  }
  return p;
}

}  // namespace engine

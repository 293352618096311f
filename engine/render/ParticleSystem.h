#pragma once
// A particle emitter simulated on game time (a stopped clock freezes it) and drawn by the
// backends as camera-facing quads with its material. Random starts come from the game's random
// source or the effects' own stream (`random`), so a seeded run repeats exactly.
//
// A cycle lasts `duration`: emission at `rateOverTime` plus the `bursts`; a looping system
// starts the next cycle, another stops emitting and is done once its last particle has died.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace engine {

class Rng;

// Positions and velocities are in the simulation space: the emitter's local space or the world.
struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  Color color = Color::White();
  float size = 1;
  float remainingLifetime = 0;
  float startLifetime = 0;
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 0;
};

// A start value drawn uniformly between min and max (a constant when they are equal).
struct ParticleRange {
  float min;
  float max;
  // Implicit, so a constant start value reads naturally.
  ParticleRange(float value) : min(value), max(value) {}
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleSimulationSpace { Local, World };

// Which stream a system's random starts draw from: the game's (as every system always has) or
// the effects' own, for systems added later that must leave the game's draws as they were.
enum class ParticleRandom { Game, Effects };

class ParticleSystem : public Behaviour<ParticleSystem, Renderer> {
 public:
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  ParticleRange startLifetime = 5;
  ParticleRange startSpeed = 5;
  ParticleRange startSize = 1;
  Color startColor = Color::White();
  // Acceleration in the simulation space, units per second squared.
  Vec3 gravity{0.0f};
  int maxParticles = 1000;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  ParticleRandom random = ParticleRandom::Game;

  float rateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;

  // Particles start up to `shapeRadius` from the emitter and fly within `shapeAngle` degrees of
  // its local up (180: every direction).
  float shapeRadius = 0;
  float shapeAngle = 25;

  // With children, the same for every active particle system below this one.
  void Play(bool withChildren = true);
  // Ends emission; live particles run out their lifetimes.
  void Stop(bool withChildren = true);
  // Removes the live particles.
  void Clear(bool withChildren = true);
  // Emits now, playing or not.
  void Emit(int count);

  // From Play until Stop, or until a finished cycle's particles have all died.
  bool isPlaying() const { return state_.playing; }
  bool isEmitting() const { return state_.emitting; }
  // Seconds into the current cycle.
  float time() const { return state_.time; }
  int particleCount() const { return static_cast<int>(state_.particles.size()); }

  // Copies the live particles into `buffer` (reusing its storage); returns how many.
  int GetParticles(std::vector<Particle>& buffer) const;
  // The first `count` of `particles` become the live ones; a particle whose remaining lifetime
  // is used up dies in the next step.
  void SetParticles(const std::vector<Particle>& particles, int count);

  // The live particles in world space, each widened by its size.
  Bounds bounds() const override;

  // Plays when enabled if `playOnAwake`; a disabled system is stopped and emptied, so a pooled
  // effect comes back clean.
  void OnEnable() override;
  void OnDisable() override;
  // Systems step after the game's Update, so velocities set there move particles this frame.
  void LateUpdate() override;

 private:
  // Runtime state; a copied system starts stopped and empty.
  struct State {
    std::vector<Particle> particles;
    float time = 0;
    float emissionDebt = 0;  // fractional particles owed by the rate
    bool playing = false;
    bool emitting = false;
    bool cycleStart = false;  // bursts at the exact start of the cycle are still due
    State() = default;
    State(const State&) {}
    State& operator=(const State&) = default;
  };

  template <class F>
  void ForSystems(bool withChildren, F&& f);
  void Simulate(float dt);
  void EmitBetween(float from, float to);
  Particle NewParticle();
  Rng& Stream() const;

  State state_;
};

}  // namespace engine

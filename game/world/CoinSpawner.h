#pragma once
// While a reveal runs, coins fly one after another on arcs from the spawner into the object being
// revealed, with a looping spend sound that starts a moment after the first coin and stops a
// moment after the last, so a quick release and press again keeps it going.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CoinSpawner : public engine::Behaviour<CoinSpawner> {
 public:
  // Coins fly to this height above the object whatever its size.
  static constexpr float kTargetHeight = 1.5f;
  static constexpr float kSoundStartDelay = 0.3f;
  static constexpr float kSoundStopDelay = 0.5f;

  // The template of a flying coin.
  engine::GameObject* coinToSpawn = nullptr;
  float spawnInterval = 1;
  // Units per second along the straight line.
  float moveSpeed = 5;
  // Height of the arc at mid-flight.
  float arcHeight = 2;
  // Degrees per second, the bound of each axis's random spin.
  float maxRotationSpeed = 50;
  // The bound of each axis's random start offset.
  float spawnRadius = 1;
  std::shared_ptr<const engine::AudioClip> orangeSound;
  // The own audio player.
  engine::AudioSource* audioSource = nullptr;
  // The object being revealed; coins stop where they are when it goes away.
  engine::Ref<engine::GameObject> currentRevealTarget;
  // Where coins fly to, read by every flight each frame.
  engine::Vec3 targetCenterPosition{0.0f};
  // Spawning is on; a pending stop of the sound leaves it playing.
  bool soundOn = false;

  void Awake() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void StartSpawning(engine::Transform& revealTarget);
  // Coins in flight finish their flights.
  void StopSpawning();
  // Plays the spend sound when sound effects are on.
  void OrangeSound();
  // Stops it unless spawning went on again meanwhile.
  void StopOrangeSound();

 private:
  engine::Routine SpawnObjects();
  engine::Routine MoveObjectTowardsTargetWithArc(engine::GameObject* coin);
  engine::Routine After(float seconds, void (CoinSpawner::*call)());

  engine::RoutineHandle spawning_;
};

}  // namespace game

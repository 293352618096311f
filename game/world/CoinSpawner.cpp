/*
 * One endless routine launches the coins, and each coin then flies in a routine of its own, so
 * stopping the first leaves the flights running. The flights share the target object and landing
 * point, so a new target also redirects coins already in the air. The sound follows through
 * delayed calls, and soundOn tells a late stop whether spawning has resumed.
 */
#include "game/world/CoinSpawner.h"

#include <algorithm>
#include <numbers>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "game/sound/AudioOnOff.h"

namespace game {

void CoinSpawner::Awake() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void CoinSpawner::VisitReferences(engine::ReferenceMap& map) {
  map(coinToSpawn);
  map(audioSource);
}

void CoinSpawner::StartSpawning(engine::Transform& revealTarget) {
  currentRevealTarget = revealTarget.gameObject();
  auto* renderer = revealTarget.gameObject()->GetComponentInChildren<engine::Renderer>();
  // Of this centre only x and z are kept, as y is replaced below.
  targetCenterPosition = renderer ? renderer->bounds().center : revealTarget.position();
  // Before the first coin sets off, so its flight is measured to where it lands.
  targetCenterPosition.y = kTargetHeight;
  // A call while spawning runs only changes the target; a second routine would double the coins.
  if (!spawning_) {
    spawning_ = StartRoutine(SpawnObjects());
    soundOn = true;
    StartRoutine(After(kSoundStartDelay, &CoinSpawner::OrangeSound));
  }
}

void CoinSpawner::StopSpawning() {
  if (!spawning_) return;
  StopRoutine(spawning_);
  spawning_.Reset();
  soundOn = false;
  // A release 0.1 seconds after the press still lets the sound start at 0.3, and this call ends it
  // at 0.6. That holds because the stop delay is longer than the start delay.
  StartRoutine(After(kSoundStopDelay, &CoinSpawner::StopOrangeSound));
}

void CoinSpawner::OrangeSound() {
  if (!audioSource || !AudioOnOff::soundOnKey.Get()) return;
  audioSource->clip = orangeSound;
  audioSource->loop = true;
  audioSource->Play();
}

void CoinSpawner::StopOrangeSound() {
  // A release at 1.0 and a new press at 1.1 set soundOn again before the stop due at 1.5, which
  // then does nothing.
  if (audioSource && !soundOn) audioSource->Stop();
}

engine::Routine CoinSpawner::After(float seconds, void (CoinSpawner::*call)()) {
  co_await engine::Wait(seconds);
  (this->*call)();
}

engine::Routine CoinSpawner::SpawnObjects() {
  engine::Rng& random = engine::Random();
  while (true) {
    if (coinToSpawn) {
      engine::Vec3 offset(random.Range(-spawnRadius, spawnRadius), random.Range(-spawnRadius, spawnRadius),
                          random.Range(-spawnRadius, spawnRadius));
      engine::GameObject* coin =
          engine::Instantiate(*coinToSpawn, transform()->position() + offset, engine::kIdentityRotation);
      StartRoutine(MoveObjectTowardsTargetWithArc(coin));
    }
    co_await engine::Wait(spawnInterval);
  }
}

engine::Routine CoinSpawner::MoveObjectTowardsTargetWithArc(engine::GameObject* coin) {
  // Tested before each frame's use of the raw pointer, since the coin may be destroyed while the
  // routine waits.
  engine::Ref<engine::GameObject> flying = coin;
  engine::Vec3 start = coin->transform().position();
  // Measured once, so the flight time is fixed at launch: 10 units at a moveSpeed of 5 take 2
  // seconds, even if the target changes on the way.
  float length = glm::length(targetCenterPosition - start);
  float elapsed = 0;
  engine::Rng& random = engine::Random();
  engine::Vec3 spin(random.Range(-maxRotationSpeed, maxRotationSpeed), random.Range(-maxRotationSpeed, maxRotationSpeed),
                    random.Range(-maxRotationSpeed, maxRotationSpeed));
  while (flying.Get() && currentRevealTarget.Get()) {
    // A coin already at the target arrives at once.
    float t = length > 0 ? elapsed / (length / moveSpeed) : 1.0f;
    engine::Vec3 position = start + (targetCenterPosition - start) * std::clamp(t, 0.0f, 1.0f);
    // The sine is 0 at launch and 1 at t = 0.5, so an arcHeight of 2 lifts the coin 2 units above
    // the straight line halfway.
    position.y += arcHeight * std::sin(t * std::numbers::pi_v<float>);
    engine::Transform& tf = coin->transform();
    tf.SetPosition(position);
    tf.SetRotation(tf.rotation() * engine::EulerDegrees(spin * engine::Time::deltaTime()));
    if (t >= 1) {
      engine::Destroy(coin);
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
}

}  // namespace game

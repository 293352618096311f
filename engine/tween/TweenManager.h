#pragma once
// Owns every live tween. The runtime advances it once a frame (the tween phase) and kills the
// tweens of an object that is destroyed; game code reaches the runtime's manager through Tweens().
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Rng;

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
                     std::same_as<T, Color> || std::same_as<T, Quat>;

enum class RotateMode {
  Fast,           // the shortest way to the end rotation
  FastBeyond360,  // through the Euler angles as given: 0 -> 450 degrees is a turn and a quarter
};

struct ShakeSettings {
  float duration = 1;
  float strength = 1;     // largest offset from the start position, world units
  int vibrato = 10;       // jolts per second
  float randomness = 90;  // degrees a jolt may stray from reversing the last one (0..180)
  bool snapping = false;  // positions in whole units
  bool fadeOut = true;    // jolts weaken towards the end
};

class TweenManager {
 public:
  TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  // Tweens what getter returns when the tween starts to endValue; quaternions take the shortest way.
  template <TweenValue T>
  Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
           T endValue, float duration);
  // A rotation towards Euler angles in degrees.
  Tween ToEulerAngles(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 endDegrees,
                      float duration, RotateMode mode);
  // Jolts a position around the one it has when the shake starts, ending exactly there.
  // random is read only when settings.randomness > 0.
  Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const ShakeSettings& settings,
              Rng* random);
  // A zero-length tween that calls back after `seconds`.
  Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaledTime = false);
  Sequence NewSequence();

  // Game-time tweens move by deltaTime, real-time ones by unscaledDeltaTime. Tweens created
  // during this call start moving in the next one.
  void Update(float deltaTime, float unscaledDeltaTime);
  void KillTarget(const void* target);
  // Live tweens and sequences, nested ones not counted.
  int ActiveCount() const;

 private:
  template <class Core>
  std::shared_ptr<Core> Register(std::shared_ptr<Core> core);

  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace engine

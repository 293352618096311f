#pragma once
// Tweens on the runtime's manager, and the usual transform animations. A transform tween
// targets the transform's object, so destroying the object kills it.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Transform;

// The running game's tween manager.
TweenManager& Tweens();

template <TweenValue T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         T endValue, float duration) {
  return Tweens().To<T>(std::move(getter), std::move(setter), endValue, duration);
}
Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaledTime = false);
Sequence NewSequence();

Tween DOMove(Transform& transform, Vec3 endValue, float duration);
Tween DOLocalMove(Transform& transform, Vec3 endValue, float duration);
Tween DOMoveX(Transform& transform, float endValue, float duration);
Tween DOMoveY(Transform& transform, float endValue, float duration);
Tween DOLocalMoveY(Transform& transform, float endValue, float duration);
Tween DOScale(Transform& transform, Vec3 endValue, float duration);
Tween DOScale(Transform& transform, float endValue, float duration);
Tween DORotateQuaternion(Transform& transform, Quat endValue, float duration);
Tween DOLocalRotateQuaternion(Transform& transform, Quat endValue, float duration);
Tween DORotate(Transform& transform, Vec3 endDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, Vec3 endDegrees, float duration, RotateMode mode = RotateMode::Fast);
// Shakes the local position in the plane of the game; see ShakeSettings. Randomness draws from
// the runtime's random source, and only when it is above 0.
Tween DOShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);

}  // namespace engine

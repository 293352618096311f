/*
 * Turns the properties of a Transform into getter and setter lambdas and hands them to the current
 * runtime's tween manager. The lambdas keep a plain pointer to the transform, so each transform
 * tween must also set the game object as its target: killing by that target is what stops the
 * tween before the pointer dangles.
 */
#include "engine/tween/TweenShortcuts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// One axis of the world position; the others keep whatever they are at each step.
Tween MoveAxis(Transform& transform, int axis, float endValue, float duration) {
  // The lambdas outlive this call, so they capture a pointer by value; naming the reference in the
  // capture would copy the transform.
  Transform* t = &transform;
  return Tweens()
      .To<float>([t, axis] { return t->position()[axis]; },
                 [t, axis](float v) {
                   Vec3 p = t->position();
                   p[axis] = v;
                   t->SetPosition(p);
                 },
                 endValue, duration)
      .SetTarget(t->gameObject());
}

}  // namespace

// Looked up at each call, so no manager is held on to when the current runtime changes.
TweenManager& Tweens() { return Runtime::Current().tweens(); }

Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaledTime) {
  return Tweens().DelayedCall(seconds, std::move(callback), unscaledTime);
}

Sequence NewSequence() { return Tweens().NewSequence(); }

Tween DOMove(Transform& transform, Vec3 endValue, float duration) {
  Transform* t = &transform;
  return Tweens()
      .To<Vec3>([t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, endValue, duration)
      .SetTarget(t->gameObject());
}

Tween DOLocalMove(Transform& transform, Vec3 endValue, float duration) {
  Transform* t = &transform;
  return Tweens()
      .To<Vec3>([t] { return t->localPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, endValue, duration)
      .SetTarget(t->gameObject());
}

Tween DOMoveX(Transform& transform, float endValue, float duration) { return MoveAxis(transform, 0, endValue, duration); }

Tween DOMoveY(Transform& transform, float endValue, float duration) { return MoveAxis(transform, 1, endValue, duration); }

Tween DOLocalMoveY(Transform& transform, float endValue, float duration) {
  Transform* t = &transform;
  // Reads the whole position again at each step, so tweens of x or z can run beside this one
  // without being overwritten.
  auto setY = [t](float y) {
    Vec3 p = t->localPosition();
    p.y = y;
    t->SetLocalPosition(p);
  };
  return Tweens()
      .To<float>([t] { return t->localPosition().y; }, setY, endValue, duration)
      .SetTarget(t->gameObject());
}

Tween DOScale(Transform& transform, Vec3 endValue, float duration) {
  Transform* t = &transform;
  return Tweens()
      .To<Vec3>([t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, endValue, duration)
      .SetTarget(t->gameObject());
}

Tween DOScale(Transform& transform, float endValue, float duration) {
  // The explicit Vec3 selects the other overload; 2 becomes (2, 2, 2).
  return DOScale(transform, Vec3(endValue), duration);
}

Tween DORotateQuaternion(Transform& transform, Quat endValue, float duration) {
  Transform* t = &transform;
  return Tweens()
      .To<Quat>([t] { return t->rotation(); }, [t](Quat q) { t->SetRotation(q); }, endValue, duration)
      .SetTarget(t->gameObject());
}

Tween DOLocalRotateQuaternion(Transform& transform, Quat endValue, float duration) {
  Transform* t = &transform;
  return Tweens()
      .To<Quat>([t] { return t->localRotation(); }, [t](Quat q) { t->SetLocalRotation(q); }, endValue, duration)
      .SetTarget(t->gameObject());
}

// The mode only matters in ToEulerAngles, which interpolates either the rotation or its angles.
Tween DORotate(Transform& transform, Vec3 endDegrees, float duration, RotateMode mode) {
  Transform* t = &transform;
  return Tweens()
      .ToEulerAngles([t] { return t->rotation(); }, [t](Quat q) { t->SetRotation(q); }, endDegrees, duration, mode)
      .SetTarget(t->gameObject());
}

Tween DOLocalRotate(Transform& transform, Vec3 endDegrees, float duration, RotateMode mode) {
  Transform* t = &transform;
  return Tweens()
      .ToEulerAngles([t] { return t->localRotation(); }, [t](Quat q) { t->SetLocalRotation(q); }, endDegrees, duration,
                     mode)
      .SetTarget(t->gameObject());
}

Tween DOShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
  Transform* t = &transform;
  // Filled by position, so the order here must follow the order of the fields in ShakeSettings.
  const ShakeSettings settings{duration, strength, vibrato, randomness, snapping, fadeOut};
  // At 0 the null pointer is fine, as ShakeOffsets then draws nothing and gives no warning. Above
  // 0, the numbers are drawn during this call, not when the shake starts.
  Rng* random = randomness > 0 ? &Runtime::Current().random() : nullptr;
  return Tweens()
      .Shake([t] { return t->localPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, settings, random)
      .SetTarget(t->gameObject());
}

}  // namespace engine

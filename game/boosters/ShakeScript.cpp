/*
 * Plays the shake in two stages built from tweens on the rigidbody. Shake lowers the lid and lifts
 * the container; when the lift completes, ShakeRot and ShakePos start together. The position
 * timeline is the one that ends the shake: its last move restores the lid and calls SetShakeOff.
 * Start must have run first, since it finds the body and records the rest pose the stages work
 * from.
 */
#include "game/boosters/ShakeScript.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/ModesManager.h"
#include "game/match/GameManager.h"

namespace game {

namespace {
void Kill(std::optional<engine::Tween>& tween) {
  if (tween) tween->Kill();
  tween.reset();
}
}  // namespace

void ShakeScript::Awake() {
  subscriptions_.push_back(GameManager::onShake.Subscribe([this] { ShakeCallback(); }));
  subscriptions_.push_back(ModesManager::on3dOn.Subscribe([this](bool is3d) { On3dModeOn(is3d); }));
}

void ShakeScript::OnDestroy() { subscriptions_.clear(); }

void ShakeScript::VisitReferences(engine::ReferenceMap& map) {
  map(capac);
  map(masa3d);
  map(progression3d);
  map(rb);
}

// Needs a Rigidbody on this object. The rest pose is read once here and not per shake, so repeated
// shakes return to the same place instead of drifting.
void ShakeScript::Start() {
  rb = GetComponent<engine::Rigidbody>();
  originalRotation = rb->rotation();
  originalPosition = rb->position();
  if (capac) {
    capacOrigPos = capac->transform().position();
    capacOrigLocal_ = capac->transform().localPosition();
  }
  if (masa3d) masaOrigPos = masa3d->transform().position();
  if (progression3d) progression3dOrigY_ = progression3d->anchoredPosition().y;
}

engine::Tween ShakeScript::MoveBody(engine::Vec3 to, float seconds) {
  engine::Rigidbody* body = rb;
  return engine::To<engine::Vec3>([body] { return body->position(); }, [body](engine::Vec3 p) { body->MovePosition(p); },
                                  to, seconds)
      .SetTarget(gameObject());
}

engine::Tween ShakeScript::TurnBody(engine::Vec3 toDegrees, float seconds) {
  engine::Rigidbody* body = rb;
  return engine::Tweens()
      .ToEulerAngles([body] { return body->rotation(); }, [body](engine::Quat q) { body->MoveRotation(q); }, toDegrees,
                     seconds, engine::RotateMode::Fast)
      .SetTarget(gameObject());
}

void ShakeScript::Shake() {
  if (capac) {
    engine::Vec3 lid = capac->transform().position();
    capac->transform().SetPosition(lid - engine::Vec3(0, 1, 0));
  }
  // Worked out anew for each shake, so a changed `upPos` counts; ShakePos uses the same offset to
  // jolt around the lifted position.
  offsetUp = engine::Vec3(0, upPos, 0);
  if (is3DOn) {
    if (masa3d) engine::DOMoveY(masa3d->transform(), masaOrigPos.y - 0.5f, 0.5f);
    if (progression3d) engine::DOAnchorPosY(*progression3d, -80, 0.5f);
  }
  Kill(position_);
  position_ = MoveBody(originalPosition + offsetUp, 0.5f).SetEase(engine::Ease::InOutSine).OnComplete([this] {
    ShakeRot();
    ShakePos();
  });
}

void ShakeScript::ShakeRot() {
  Kill(rotation_);
  // glm gives the angles in radians, while TurnBody takes degrees.
  engine::Vec3 e = glm::degrees(glm::eulerAngles(originalRotation));
  engine::Sequence rocking = engine::NewSequence().SetTarget(gameObject());
  // With the defaults, ten turns of 0.1 s swing between +15 and -15 degrees about z, and the
  // closing turn takes 0.25 s: 1.25 s in all. A `vibrato` of 0 skips the loop, and with it the
  // division.
  for (int i = 0; i < vibrato; ++i) {
    float a = i % 2 == 0 ? shakeAngle : -shakeAngle;
    rocking.Append(TurnBody(engine::Vec3(e.x, e.y, e.z + a), duration / static_cast<float>(vibrato))
                       .SetEase(engine::Ease::InOutSine));
  }
  rocking.Append(TurnBody(e, duration * 0.25f));
  rotation_ = rocking;
}

void ShakeScript::ShakePos() {
  Kill(position_);
  engine::Sequence jolting = engine::NewSequence().SetTarget(gameObject());
  engine::Vec3 lifted = originalPosition + offsetUp;
  // With the defaults and a rest position of (0, 0, 0), the targets alternate between (1, 1.4, 0)
  // and (-1, -0.6, 0).
  for (int i = 0; i < posvibrato; ++i) {
    float d = i % 2 == 0 ? posShake : -posShake;
    jolting.Append(MoveBody(engine::Vec3(lifted.x + d, lifted.y + d, lifted.z), duration / static_cast<float>(posvibrato))
                       .SetEase(engine::Ease::InOutSine));
  }
  // Goes to the rest position, not the lifted one, which also undoes the lift. By default it ends
  // 1.5 s after the jolting starts, later than the rocking's 1.25 s.
  jolting.Append(MoveBody(originalPosition, duration * 0.5f).OnComplete([this] {
    if (capac) capac->transform().SetLocalPosition(capacOrigLocal_);
    if (GameManager::instance) GameManager::instance->SetShakeOff();
  }));
  // Joined after the return is appended and given the same length, so both come back while the
  // container settles.
  if (is3DOn) {
    if (masa3d) jolting.Join(engine::DOMoveY(masa3d->transform(), masaOrigPos.y, duration * 0.5f));
    if (progression3d) jolting.Join(engine::DOAnchorPosY(*progression3d, progression3dOrigY_, duration * 0.5f));
  }
  position_ = jolting;
}

}  // namespace game

/*
 * Runs one piece from waiting in the cloud, through falling and touching others, to merging.
 * StartAnim holds it in the cloud without physics, EnablePhysics(true) releases it,
 * ReportContactWith announces a touch with an equal piece, and Merge switches it off. MergeAnim
 * brings a piece in at half size with physics already on. Game state, shake and hammer events
 * shrink, freeze or restore it according to inthecloud ("y" waiting, "n" released) and activated.
 */
#include "game/field/Fruit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/economy/ModesManager.h"
#include "game/field/FruitManager.h"
#include "game/field/PieceParts.h"
#include "game/match/GameManager.h"

namespace game {

namespace {
constexpr float kSpeedLimit = 13;
constexpr float kSlowedSpeed = 6;
// The merge pop: the drawn size springs from half to whole, overshooting by about a tenth.
constexpr float kPopSeconds = 0.5f;
constexpr float kPopSettle = 0.1f;   // seconds for the swing to die down by e
constexpr float kPopPeriod = 0.32f;  // seconds for one swing

// Age 0 gives 0.5. Half a swing later, at 0.16 s, the cosine is -1 and the result is about 1.10.
// At 0.5 s the swing is below 0.004, so EndPop's jump to exactly 1 does not show.
float PoppedSize(float age) {
  return 1.0f - 0.5f * std::exp(-age / kPopSettle) * std::cos(6.2831853f * age / kPopPeriod);
}

engine::Quat TurnAboutZOnly(engine::Quat rotation) {
  return engine::EulerDegrees(0, 0, engine::ToEulerDegrees(rotation).z);
}
}  // namespace

void Fruit::Awake() {
  engine::GameObject* root = gameObject();
  boundsTransform = transform()->Find("bounds");
  look = FindOchi(transform(), "Look");
  rb = GetComponent<engine::Rigidbody>();
  ragdollRigidbodies = root->GetComponentsInChildren<engine::Rigidbody>(true);
  hingeJoints = root->GetComponentsInChildren<engine::HingeJoint>(true);
  originalPositions.clear();
  // Filled in the order of ragdollRigidbodies, so one index names the same body in both lists.
  // Merge relies on this.
  for (engine::Rigidbody* body : ragdollRigidbodies) originalPositions.push_back(body->transform()->localPosition());
  colliders = root->GetComponentsInChildren<engine::Collider>(true);
  if (is3D) mergeDuration = 0.45f;

  subscriptions_.push_back(GameManager::onGameStateChanged.Subscribe([this](GameState s) { GameStateChangedCallback(s); }));
  subscriptions_.push_back(GameManager::onShake.Subscribe([this] { ShakeCallback(); }));
  subscriptions_.push_back(GameManager::onHummer.Subscribe([this] { ShakeCallback(); }));
  subscriptions_.push_back(GameManager::onShakeOff.Subscribe([this] { ShakeOff(); }));
  subscriptions_.push_back(GameManager::onHummerOff.Subscribe([this] { ShakeOff(); }));
  subscriptions_.push_back(ModesManager::onModeChange.Subscribe([this] { ModeChangeCallabck(); }));

  if (is3D) {
    eyeOpened = FindOchi(transform(), "Eye_Open");
    eyeClosed = FindOchi(transform(), "Eye_Blink");
  }
}

void Fruit::Start() {
  if (is3D) {
    ochi = FindOchi(transform(), "Eye_Close");
    ochiDeschisi = FindOchi(transform(), "Eye");
    // ochi and ochiDeschisi are shown in opposition. With eyesInverse false, ochi is hidden during
    // play and appears at game over.
    Show(ochi, eyesInverse);
    Show(ochiDeschisi, !eyesInverse);
  } else {
    ochi = FindOchi(transform(), "ochi");
    Show(ochi, eyesInverse);
  }
}

void Fruit::OnEnable() {
  if (is3D && eyeOpened && eyeClosed) {
    // The eyes are reset to open first, since a disable during the 0.2 s blink stops the routine
    // with them closed.
    Show(eyeOpened, true);
    Show(eyeClosed, false);
    blink_ = StartRoutine(Blink());
  }
}

void Fruit::OnDisable() { StopRoutine(blink_); }

void Fruit::OnDestroy() { subscriptions_.clear(); }

void Fruit::VisitReferences(engine::ReferenceMap& map) {
  map(spriteRenderer);
  map(ochi);
  map(ochiDeschisi);
  map(eyeOpened);
  map(eyeClosed);
  map(rb);
  map(colliders);
  map(ragdollRigidbodies);
  map(hingeJoints);
  map(boundsTransform);
  map(look);
}

engine::Routine Fruit::Blink() {
  while (true) {
    co_await engine::Wait(engine::Random().Range(7, 20));
    Show(eyeOpened, false);
    Show(eyeClosed, true);
    co_await engine::Wait(0.2);
    Show(eyeOpened, true);
    Show(eyeClosed, false);
  }
}

void Fruit::Update() {
  if (shouldFollowCloud) transform()->SetPosition(engine::Vec3(FruitManager::cloudxPos, 0.0f));
}

// After the tweens, so the root's growth of this frame is known.
void Fruit::LateUpdate() {
  if (popAge_ < 0 || !look) return;
  popAge_ += engine::Time::deltaTime();
  if (popAge_ >= kPopSeconds) {
    EndPop();
    return;
  }
  // The root's scale is divided out, so the drawn size follows PoppedSize however far the root has
  // grown: a root at 0.8 and a wanted size of 1 give look 1.25. The floor of 0.01 avoids dividing
  // by zero.
  float grown = std::max(transform()->localScale().x, 0.01f);
  look->SetLocalScale(engine::Vec3(PoppedSize(popAge_) / grown));
}

void Fruit::EndPop() {
  // A negative age means no pop is running, and LateUpdate then leaves look alone.
  popAge_ = -1;
  if (look) look->SetLocalScale(engine::Vec3(1.0f));
}

void Fruit::FixedUpdate() {
  // Applies only after touched is set, so the first fall is not slowed. Above 13 the velocity is
  // cut to 6 in the same direction, and it cannot be zero when normalized.
  if (touched && rb && rb->speed() > kSpeedLimit) rb->SetVelocity(glm::normalize(rb->velocity()) * kSlowedSpeed);
  // This x is a quaternion component, not an angle. A turn about z alone leaves it 0, so any other
  // value means the piece has tilted out of the plane.
  if (is3D && transform()->rotation().x != 0) FlattenRotations();
}

void Fruit::FlattenRotations() {
  for (engine::Rigidbody* body : ragdollRigidbodies) body->transform()->SetRotation(TurnAboutZOnly(body->transform()->rotation()));
}

// ---- physics ----

void Fruit::EnablePhysics(bool active) {
  if (active) {
    dinamic = true;
    // A newly released piece can merge only after 0.1 s. One that was already mergeable, such as a
    // revived piece, keeps that state.
    if (!canBeMerged) StartBoolDelay(0.1f);
    for (engine::Rigidbody* body : ragdollRigidbodies) {
      body->interpolate = true;
      body->SetKinematic(false);
      body->SetUseGravity(true);
    }
    inthecloud = "n";
    shouldFollowCloud = false;
  } else {
    for (engine::Rigidbody* body : ragdollRigidbodies) {
      body->interpolate = false;
      body->SetKinematic(true);
      body->SetUseGravity(false);
    }
  }
  for (engine::Collider* c : colliders) c->SetEnabled(active);
}

void Fruit::TurnKinematic(bool active) {
  for (engine::Rigidbody* body : ragdollRigidbodies) body->SetKinematic(active);
}

void Fruit::StartBoolDelay(float delayTime) {
  StopRoutine(boolDelay_);
  boolDelay_ = StartRoutine(BoolDelay(delayTime));
}

void Fruit::CancelBoolDelay() { StopRoutine(boolDelay_); }

engine::Routine Fruit::BoolDelay(float delayTime) {
  co_await engine::Wait(delayTime);
  canBeMerged = true;
}

// ---- contacts ----

void Fruit::OnCollisionEnter(const engine::Collision& collision) {
  if (IsOnWalls(collision.gameObject)) return;
  ManageCollision(collision);
  touched = true;
}

void Fruit::OnCollisionStay(const engine::Collision& collision) {
  // Stay reports too, because two equal pieces may already be touching when the second one becomes
  // mergeable, and Enter does not come again for that contact.
  if (!IsOnWalls(collision.gameObject)) ManageCollision(collision);
}

void Fruit::OnTriggerEnter(engine::Collider& other) {
  if (!IsOnWalls(other.gameObject()) && !is3D) ManageTrigger(other);
}

void Fruit::ManageCollision(const engine::Collision& collision) {
  if (collision.collider) ReportContactWith(*collision.collider);
}

void Fruit::ManageTrigger(engine::Collider& other) { ReportContactWith(other); }

void Fruit::ReportContactWith(engine::Collider& other) {
  if (!canBeMerged) return;
  Fruit* otherFruit = other.gameObject()->GetComponentInParent<Fruit>();
  // Limbs of one ragdoll may touch each other; a piece never merges with itself.
  if (!otherFruit || otherFruit == this || otherFruit->fruitType != fruitType || !otherFruit->canBeMerged) return;
  CancelBoolDelay();
  // canBeMerged is not cleared here; Merge and StartAnim do that.
  onCollisionWithFruit.Raise(this, otherFruit);
}

// ---- animations ----

void Fruit::StopAndForget(std::optional<engine::Tween>& tween) {
  if (tween) tween->Kill();
  tween.reset();
}

void Fruit::StartAnim(float delay) {
  StopAndForget(dissapearAnim);
  touched = false;
  dinamic = false;
  activated = true;
  inthecloud = "y";
  shouldFollowCloud = true;
  canBeMerged = false;
  EnablePhysics(false);
  EndPop();
  // A held startAnim, even a finished one, means the piece has already grown in the cloud, so it
  // keeps its size. DissapearAnim and Merge forget the tween, which lets the next call grow it
  // from 0 again.
  if (startAnim) return;
  transform()->SetLocalScale(engine::Vec3(0.0f));
  startAnim = engine::DOScale(*transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack).SetDelay(delay);
}

void Fruit::DissapearAnim() {
  StopAndForget(startAnim);
  StopAndForget(dissapearAnim);
  dissapearAnim = engine::DOScale(*transform(), 0.0f, 0.2f).SetEase(engine::Ease::InOutSine).SetUpdate(true);
}

void Fruit::MergeAnim() {
  // The joints have no axis while the piece grows. A 3D piece gets the z axis back on completion,
  // after its limbs are turned flat.
  for (engine::HingeJoint* joint : hingeJoints) joint->axis = engine::Vec3(0.0f);
  EnablePhysics(true);
  activated = true;
  transform()->SetLocalScale(engine::Vec3(0.5f));
  popAge_ = 0;
  // The root grows from 0.5 to 1 without overshoot, while LateUpdate gives the springy swing to
  // look alone.
  mergeAnim = engine::DOScale(*transform(), 1.0f, mergeDuration).SetEase(engine::Ease::OutSine).OnComplete([this] {
    if (!is3D) return;
    FlattenRotations();
    for (engine::HingeJoint* joint : hingeJoints) joint->axis = engine::Vec3(0, 0, 1);
  });
}

void Fruit::Merge() {
  // The tweens are killed first, so neither can go on scaling the piece or run MergeAnim's
  // completion step after the reset below.
  StopAndForget(mergeAnim);
  StopAndForget(startAnim);
  EndPop();
  canBeMerged = false;
  dinamic = false;
  // The object is deactivated, not destroyed, and its subscriptions remain. With activated false,
  // Reviver and ShakeOff do not bring a merged piece that had been released back into play.
  activated = false;
  touched = false;
  // A pending delay would otherwise set canBeMerged to true again.
  CancelBoolDelay();
  EnablePhysics(false);
  gameObject()->SetActive(false);
  if (is3D) {
    for (engine::Rigidbody* body : ragdollRigidbodies) body->transform()->SetRotation(engine::kIdentityRotation);
    if (ragdollRigidbodies.size() > 1) ragdollRigidbodies[1]->transform()->SetLocalPosition(originalPositions[1]);
  }
}

void Fruit::Reviver() {
  StopAndForget(dissapearAnim);
  Show(ochi, eyesInverse);
  if (is3D) Show(ochiDeschisi, !eyesInverse);
  // Released pieces get their physics back. A piece waiting in the cloud was shrunk at game over,
  // so it grows again after 0.4 s.
  if (inthecloud == "n" && activated) EnablePhysics(true);
  else if (inthecloud == "y") StartAnim(0.4f);
}

// ---- reactions ----

void Fruit::GameStateChangedCallback(GameState state) {
  if (state == GameState::Gameover) {
    EnablePhysics(false);
    if (inthecloud == "y") DissapearAnim();
    Show(ochi, !eyesInverse);
    if (is3D) Show(ochiDeschisi, eyesInverse);
  } else if (state == GameState::Revive) {
    Reviver();
  }
}

void Fruit::ShakeCallback() {
  // Serves both shake and hammer: only the waiting piece shrinks away, and ShakeOff brings it back
  // at once.
  if (inthecloud == "y") DissapearAnim();
}

void Fruit::ShakeOff() {
  if (inthecloud == "y" && activated) StartAnim(0);
}

void Fruit::ModeChangeCallabck() { engine::Destroy(gameObject()); }

std::shared_ptr<engine::Sprite> Fruit::GetSprite() const { return spriteRenderer ? spriteRenderer->sprite : nullptr; }

engine::Transform* Fruit::FindOchi(engine::Transform* parent, std::string_view name) {
  if (!parent) return nullptr;
  engine::GameObject* found = parent->gameObject()->FindDescendant(name);
  // Null when the piece has no such part; Show accepts that, so pieces without these eyes need no
  // special case.
  return found ? &found->transform() : nullptr;
}

void Fruit::Show(engine::Transform* eye, bool shown) {
  if (eye) eye->gameObject()->SetActive(shown);
}

}  // namespace game

/*
 * Runs one strike as a chain of callbacks sharing `boosterOn`, `fruit` and `hummerObj`. The match
 * core's event opens the prompt, a full press and release seen by Update picks a piece, and the
 * hammer graphic is created near it. That graphic's animation later calls HummerHit, which shrinks
 * and merges the piece; FinishStrike then removes the graphic and reports to GameManager.
 */
#include "game/boosters/BoosterHummer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/field/Fruit.h"
#include "game/match/GameManager.h"
#include "game/sound/AudioManager.h"

namespace game {

void BoosterHummer::Awake() {
  if (!Instance || Instance == this) Instance = this;
  else engine::Destroy(gameObject());
  subscriptions_.push_back(GameManager::onHummer.Subscribe([this] { HummerCallback(); }));
  subscriptions_.push_back(GameManager::onHummerOff.Subscribe([this] { HummerOffCallback(); }));
}

void BoosterHummer::OnDestroy() {
  subscriptions_.clear();
  engine::ReleaseInstance(Instance, this);
}

void BoosterHummer::VisitReferences(engine::ReferenceMap& map) {
  map(hummerPrepab);
  map(hummerUI);
  map(canvas);
  map(fruit);
  map(hummerObj);
}

void BoosterHummer::Start() {
  if (hummerUI) hummerUI->SetActive(false);
  boosterOn = false;
}

void BoosterHummer::HummerCallback() {
  if (hummerUI) {
    hummerUI->SetActive(true);
    hummerUI->transform().SetLocalScale(engine::Vec3(0.0f));
    hummerPopup = engine::DOScale(hummerUI->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(gameObject());
  }
  boosterOn = true;
  pressedWhileChoosing_ = false;
}

void BoosterHummer::Update() {
  if (!boosterOn) return;
  if (engine::Input().pointerDown()) pressedWhileChoosing_ = true;
  // A choice needs both halves of a press while the prompt waits. A release that finds no piece
  // leaves `boosterOn` set, so the player can press again.
  if (!engine::Input().pointerUp() || !pressedWhileChoosing_) return;
  pressedWhileChoosing_ = false;
  Fruit* piece = PieceUnderPointer();
  if (!piece) return;
  fruit = piece;
  boosterOn = false;
  piece->canBeMerged = false;
  // The pop-up may still be growing within its 0.5 s; it is stopped so that two tweens don't drive
  // the prompt's scale at once.
  if (hummerPopup) {
    hummerPopup->Pause();
    hummerPopup.reset();
  }
  if (hummerUI) {
    engine::GameObject* prompt = hummerUI;
    engine::DOScale(prompt->transform(), 0.0f, 0.3f).SetEase(engine::Ease::OutBack).OnComplete([prompt] {
      prompt->SetActive(false);
    });
  }
  piece->TurnKinematic(true);
  SetTouched(*piece);
}

// The collider hit may sit on a child of the piece, so the search goes up through its parents. A
// piece whose `canBeMerged` is off, such as one already chosen, is refused.
Fruit* BoosterHummer::PieceUnderPointer() const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return nullptr;
  engine::Ray ray = camera->ScreenPointToRay(engine::Input().pointerPosition());
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, hit)) return nullptr;
  Fruit* piece = hit.collider->gameObject()->GetComponentInParent<Fruit>();
  return piece && piece->canBeMerged ? piece : nullptr;
}

void BoosterHummer::SetTouched(const Fruit& piece) {
  if (!hummerPrepab || !canvas) return;
  engine::Camera* camera = engine::Camera::main();
  // From world to screen to canvas coordinates: a local point of (40, 300) puts the graphic at
  // (40, 180).
  engine::Vec2 screen(camera->WorldToScreenPoint(piece.transform()->position()));
  auto local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvas->rectTransform(), screen,
                                                                                canvas->worldCamera());
  hummerObj = engine::Instantiate(*hummerPrepab, canvas->gameObject());
  if (auto* rect = hummerObj->GetComponent<engine::RectTransform>(); rect && local)
    rect->SetAnchoredPosition(*local - engine::Vec2(0, 120));
}

void BoosterHummer::HummerHit() {
  Fruit* piece = fruit.Get();
  if (!piece) return;
  piece->TurnKinematic(false);
  engine::Transform& body = piece->rb ? *piece->rb->transform() : *piece->transform();
  engine::DOScale(body, 1.05f, 0.05f);
  // The shrink waits out the 0.05 s swell, then takes 0.3 s, so the merge comes 0.35 s after the
  // hit. `fruit` is looked up again then, as the piece may be gone.
  engine::DOScale(*piece->transform(), 0.0f, 0.3f).SetDelay(0.05f).OnComplete([this] {
    if (Fruit* struck = fruit.Get()) struck->Merge();
    fruit = {};
    if (AudioManager::Instance) AudioManager::Instance->PlayMergeSound();
    StartRoutine(FinishStrike());
  });
}

engine::Routine BoosterHummer::FinishStrike() {
  co_await engine::Wait(0.5);
  if (hummerObj) engine::Destroy(hummerObj);
  hummerObj = nullptr;
  if (GameManager::instance) GameManager::instance->NoHummer();
}

}  // namespace game

#include "game/shell/CameraManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ModesManager.h"
#include "game/match/GameManager.h"

namespace game {

namespace {
// Screens narrower than this are tall phones; wider than 1 are landscape.
constexpr float kNarrowAspect = 0.56f;
// Background left around the container where a framing had to make room for it.
constexpr float kMargin = 0.1f;
// How far a 3D camera steps back at a time until the container fits.
constexpr float kStepBack = 0.1f;
// The top of an upright screen that the counters and the score take; a 3D container stays below it.
constexpr float kHudBand = 0.1f;
// Where a landscape framing stands the mascot: this far out from the container's outer wall (past the Shake button),
// and this high above its floor.
constexpr float kMascotOut = 2.3f;
constexpr float kMascotUp = 0.7f;

float ScreenAspect() { return ScreenShape::Current().aspect(); }
}  // namespace

void CameraManager::Awake() {
  subscriptions_.push_back(
      GameManager::onGameStateChanged.Subscribe([this](GameState s) { GameStateChangedCallback(s); }));
  subscriptions_.push_back(ModesManager::on3dOn.Subscribe([this](bool is3d) { On3dModeOn(is3d); }));
}

void CameraManager::Start() { FindCamera(); }

void CameraManager::Update() {
  if (!fitted_ || *fitted_ == ScreenShape::Current()) return;
  StopRoutine(cameraCoroutine);
  cameraCoroutine.Reset();
  On3dModeOn(is3DOn);
  if (pulledBack_) PullBack();
}

void CameraManager::PullBack() {
  if (engine::Camera* camera = FindCamera()) {
    if (is3DOn) camera->transform()->SetPosition(cameraPos + engine::Vec3(0, 0, moveDistance));
    else camera->orthographicSize = startCameraSize + sclDistance;
  }
}

void CameraManager::OnDestroy() { subscriptions_.clear(); }

void CameraManager::VisitReferences(engine::ReferenceMap& map) {
  map(mainCamera);
  map(progressionCustom);
  map(mascot);
  map(postlayer);
  map(postvolume);
}

engine::Camera* CameraManager::FindCamera() {
  if (!mainCamera) mainCamera = GetComponent<engine::Camera>();
  return mainCamera;
}

bool CameraManager::FieldInView(const engine::Camera& camera) const {
  engine::Rect view = engine::Screen::safeArea();
  if (ScreenAspect() < 1) view.height *= 1 - kHudBand;
  const float x = fieldHalfWidth + kMargin, z = fieldDepth * 0.5f + kMargin;
  for (float cx : {-x, x})
    for (float cy : {fieldBottom - kMargin, fieldTop + kMargin})
      for (float cz : {-z, z}) {
        engine::Vec3 p = camera.WorldToScreenPoint(engine::Vec3(cx, cy, cz));
        if (p.x < view.min().x || p.x > view.max().x || p.y < view.min().y || p.y > view.max().y) return false;
      }
  return true;
}

void CameraManager::On3dModeOn(bool is3d) {
  is3DOn = is3d;
  fitted_ = ScreenShape::Current();
  // Every setup starts from the scene's own values, so one after a resize moves nothing twice.
  placements_.RememberOrRestore({progressionCustom});
  if (mascot) {
    if (!mascotHome_) mascotHome_ = mascot->position();
    mascot->SetPosition(*mascotHome_);
  }
  if (postvolume) postvolume->SetEnabled(is3d);
  if (postlayer) postlayer->SetEnabled(is3d);
  if (is3d) PerspectiveSetup();
  else OrthographicSetup();
  // A landscape screen is cut at the container's floor: the pill goes to the free space at its left.
  if (ScreenAspect() > 1 && progressionCustom) {
    progressionCustom->SetAnchoredPosition(engine::Vec2(-1000, -60));
    progressionCustom->transform()->SetLocalScale(engine::Vec3(1.15f));
  }
}

void CameraManager::PerspectiveSetup() {
  engine::Camera* camera = FindCamera();
  if (!camera) return;
  engine::Transform& t = *camera->transform();
  camera->orthographic = false;
  t.SetPosition(engine::Vec3(0, 0.6f, -10));
  // Looking a little down onto the container, so its floor and the tops of the pieces show.
  t.SetRotation(engine::EulerDegrees(7, 0, 0));
  if (ScreenAspect() < kNarrowAspect) t.SetPosition(engine::Vec3(0, 1, -11));
  // Our container is taller and wider than these stands allow for: step back until all of it shows.
  for (int step = 0; step < 100 && !FieldInView(*camera); ++step)
    t.SetPosition(t.position() - engine::Vec3(0, 0, kStepBack));
  cameraPos = t.position();
}

void CameraManager::OrthographicSetup() {
  engine::Camera* camera = FindCamera();
  if (!camera) return;
  engine::Transform& t = *camera->transform();
  float aspect = ScreenAspect();
  if (!sceneSize_) sceneSize_ = camera->orthographicSize;
  camera->orthographicSize = *sceneSize_;
  camera->orthographic = true;
  t.SetPosition(engine::Vec3(0, -0.6f, -10));
  t.SetRotation(engine::kIdentityRotation);
  if (aspect > kNarrowAspect) {
    if (progressionCustom) progressionCustom->SetAnchoredPosition(engine::Vec2(0, -690));
    camera->orthographicSize = 5;
  }
  if (aspect > 1) {
    if (mascot) {
      engine::Vec3 home = mascot->position();
      mascot->SetPosition(engine::Vec3(-(fieldHalfWidth + kMascotOut), fieldBottom + kMascotUp, home.z));
    }
    // The whole container, from its lid to its floor, fills the height of a landscape screen.
    camera->orthographicSize = (fieldTop - fieldBottom) * 0.5f + kMargin;
    t.SetPosition(engine::Vec3(0, (fieldTop + fieldBottom) * 0.5f, -10));
  }
  if (aspect < kNarrowAspect) {
    if (progressionCustom) progressionCustom->transform()->SetLocalScale(engine::Vec3(0.95f));
    camera->orthographicSize = 5.8f;
    engine::Vec3 p = t.position();
    t.SetPosition(engine::Vec3(p.x, -0.4f, p.z));
  }
  // Our container is wider than tall phones' framing allows for: never crop its walls.
  camera->orthographicSize = std::max(camera->orthographicSize, (fieldHalfWidth + kMargin) / aspect);
  startCameraSize = camera->orthographicSize;
}

void CameraManager::GameStateChangedCallback(GameState state) {
  engine::Camera* camera = FindCamera();
  if (!camera) return;
  if (state == GameState::Gameover) {
    pulledBack_ = true;
    shouldReset = false;
    StopRoutine(cameraCoroutine);
    if (is3DOn) {
      engine::Transform* t = camera->transform();
      engine::Vec3 from = t->position(), to = from + engine::Vec3(0, 0, moveDistance);
      cameraCoroutine = StartRoutine(CameraMotion([t, from, to](float f) { t->SetPosition(glm::mix(from, to, f)); }));
    } else {
      float from = camera->orthographicSize, to = from + sclDistance;
      cameraCoroutine = StartRoutine(
          CameraMotion([camera, from, to](float f) { camera->orthographicSize = from + (to - from) * f; }));
    }
  } else if (state == GameState::Revive) {
    pulledBack_ = false;
    if (cameraCoroutine) {
      shouldReset = true;
      StopRoutine(cameraCoroutine);
    }
    cameraCoroutine.Reset();
    if (is3DOn) camera->transform()->SetPosition(cameraPos);
    else camera->orthographicSize = startCameraSize;
  }
}

engine::Routine CameraManager::CameraMotion(std::function<void(float)> apply) {
  float elapsed = 0;
  while (elapsed < changeDuration) {
    if (shouldReset) {
      shouldReset = false;
      co_return;
    }
    apply(std::clamp(elapsed / changeDuration, 0.0f, 1.0f));
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  apply(1);
}

}  // namespace game

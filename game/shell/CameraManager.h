#pragma once
// Fits the game camera to the mode's presentation and the screen: orthographic for the flat modes, perspective looking
// slightly down onto the container for the 3D ones, framed by the screen's aspect ratio. A lost match pulls the camera
// back a little; a revive undoes it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/GameTypes.h"

namespace engine {
class Camera;
class PostProcessLayer;
class PostProcessVolume;
class RectTransform;
}  // namespace engine

namespace game {

class CameraManager : public engine::Behaviour<CameraManager> {
 public:
  engine::Camera* mainCamera = nullptr;
  // Orthographic size the game-over zoom adds (flat modes).
  float sclDistance = 0.6f;
  // Distance along the view axis the game-over motion moves (3D modes).
  float moveDistance = -1;
  float changeDuration = 0.8f;
  engine::RectTransform* progressionCustom = nullptr;
  engine::PostProcessLayer* postlayer = nullptr;
  engine::PostProcessVolume* postvolume = nullptr;
  engine::RoutineHandle cameraCoroutine;
  bool shouldReset = false;
  float startCameraSize = 5;
  engine::Vec3 cameraPos{0.0f};
  bool is3DOn = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void On3dModeOn(bool is3d);
  void GameStateChangedCallback(GameState state);

 private:
  void PerspectiveSetup();
  void OrthographicSetup();
  engine::Camera* FindCamera();
  // Eases the camera from where the motion begins (0) to where it ends (1) over changeDuration of game time.
  engine::Routine CameraMotion(std::function<void(float)> apply);

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

#pragma once
// Fits the game camera to the mode's presentation and the screen: orthographic for the flat modes, perspective looking
// slightly down onto the container for the 3D ones, framed by the screen's aspect ratio. A lost match pulls the camera
// back a little; a revive undoes it. A resized window is framed again from the scene's own values.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/GameTypes.h"
#include "game/shell/ScreenShape.h"

namespace engine {
class Camera;
class PostProcessLayer;
class PostProcessVolume;
class RectTransform;
class Transform;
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
  // The container's outer edges in world units (its depth for the 3D look): every framing keeps all of it, and the
  // dropper inside it, in view. The scene sets them from its container.
  float fieldTop = 4.4f;
  float fieldBottom = -4.8f;
  float fieldHalfWidth = 2.7f;
  float fieldDepth = 1.8f;
  engine::RectTransform* progressionCustom = nullptr;
  // The mode's mascot, standing in the world under the container's floor; a flat landscape framing ends at the floor,
  // so there it stands beside the container instead.
  engine::Transform* mascot = nullptr;
  engine::PostProcessLayer* postlayer = nullptr;
  engine::PostProcessVolume* postvolume = nullptr;
  engine::RoutineHandle cameraCoroutine;
  bool shouldReset = false;
  float startCameraSize = 5;
  engine::Vec3 cameraPos{0.0f};
  bool is3DOn = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void On3dModeOn(bool is3d);
  void GameStateChangedCallback(GameState state);

 private:
  void PerspectiveSetup();
  void OrthographicSetup();
  engine::Camera* FindCamera();
  bool FieldInView(const engine::Camera& camera) const;
  // Eases the camera from where the motion begins (0) to where it ends (1) over changeDuration of game time.
  engine::Routine CameraMotion(std::function<void(float)> apply);

  // Where the game-over motion ends, for a lost match framed again after a resize.
  void PullBack();

  std::vector<engine::Subscription> subscriptions_;
  // The screen the last setup framed; none before the first.
  std::optional<ScreenShape> fitted_;
  PlacementMemory placements_;
  std::optional<float> sceneSize_;
  std::optional<engine::Vec3> mascotHome_;
  // Lost and not revived: the camera stands pulled back.
  bool pulledBack_ = false;
};

}  // namespace game

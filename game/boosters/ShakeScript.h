#pragma once
// The shake booster as the player sees it: the container is lifted a little, rocked around its
// rest rotation while it jolts along the diagonal, and put back; then the match core is told the
// shake is over. The container moves only through its kinematic body, so it pushes the pieces.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Rigidbody;
class RectTransform;
}  // namespace engine

namespace game {

class ShakeScript : public engine::Behaviour<ShakeScript> {
 public:
  float shakeAngle = 15;
  float posShake = 1;
  float duration = 1;
  int vibrato = 10;
  int posvibrato = 10;
  float upPos = 0.4f;
  engine::GameObject* capac = nullptr;
  engine::GameObject* masa3d = nullptr;
  engine::RectTransform* progression3d = nullptr;
  engine::Vec3 masaOrigPos{0.0f};
  engine::Rigidbody* rb = nullptr;
  engine::Quat originalRotation = engine::kIdentityRotation;
  engine::Vec3 originalPosition{0.0f};
  engine::Vec3 capacOrigPos{0.0f};
  engine::Vec3 offsetUp{0.0f};
  bool is3DOn = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void Shake();
  // A control wired to the shake directly: shakes without spending a booster.
  void OnButtonClick() { Shake(); }
  void ShakeRot();
  void ShakePos();
  void On3dModeOn(bool is3d) { is3DOn = is3d; }

 private:
  void ShakeCallback() { Shake(); }
  engine::Tween MoveBody(engine::Vec3 to, float seconds);
  engine::Tween TurnBody(engine::Vec3 toDegrees, float seconds);

  // Where the 3D progress panel rests; the shake brings it back there.
  float progression3dOrigY_ = 0;
  // The lid's place on the container. The container reaches its rest pose one physics step
  // after the shake's last move, so the lid goes back to its place on it, and so to
  // capacOrigPos once the container stands still.
  engine::Vec3 capacOrigLocal_{0.0f};
  // The body's position and rotation each run one timeline at a time; a new stage replaces the
  // one of its own kind, so the rocking and the jolting run side by side.
  std::optional<engine::Tween> position_;
  std::optional<engine::Tween> rotation_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

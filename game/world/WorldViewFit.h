#pragma once
// Frames the build world for the screen: narrow phones see the area's whole width with more sky
// above, while the foot of the view, where the buttons are, stays put. A resized window is framed
// again, from these values, and so is the buttons' canvas.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/shell/ScreenShape.h"

namespace engine {
class Camera;
class Canvas;
class Transform;
}  // namespace engine

namespace game {

class WorldViewFit : public engine::Behaviour<WorldViewFit> {
 public:
  engine::Camera* camera = nullptr;
  // The sky behind the area: as tall as the view, following it.
  engine::Transform* sky = nullptr;
  // The buttons' canvas: on screens wider than its reference the buttons keep their share of the
  // height the camera shows, on narrower ones they keep to the width.
  engine::Canvas* canvas = nullptr;
  // The framing of a screen wide enough for the area: its orthographic size and camera position.
  float baseSize = 8;
  engine::Vec3 basePosition{0.0f};
  // Half the width of the area that every screen shows.
  float shownHalfWidth = 4.5f;

  void Awake() override;
  void LateUpdate() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void Fit();

 private:
  ScreenShape fitted_;
};

}  // namespace game

#pragma once
// The feel of a control under the finger: its face (a child, as many buttons tween their own
// scale) shrinks a little while it is held down, and every press clicks. A slider's handle grows
// instead, so it shows round the finger that drags it.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

namespace game {

class ButtonFace : public engine::Behaviour<ButtonFace> {
 public:
  static constexpr float kPressedScale = 0.93f;
  static constexpr float kGrabbedScale = 1.2f;

  engine::GameObject* face = nullptr;
  float pressedScale = kPressedScale;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  void Show(bool pressed);

  engine::Selectable* control_ = nullptr;
  bool shownPressed_ = false;
};

}  // namespace game

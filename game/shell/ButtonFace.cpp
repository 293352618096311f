/*
 * Polls the control after each frame's updates and, when its pressed state differs from the one
 * last shown, rescales the face. Disabling restores full size silently.
 */
#include "game/shell/ButtonFace.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/sound/AudioManager.h"

namespace game {

void ButtonFace::Awake() { control_ = gameObject()->GetComponent<engine::Selectable>(); }

void ButtonFace::VisitReferences(engine::ReferenceMap& map) {
  map(face);
  map(control_);
}

void ButtonFace::LateUpdate() {
  bool pressed = control_ && control_->isPressed();
  // Acting on the change alone makes a long hold click once, not every frame.
  if (pressed == shownPressed_) return;
  if (pressed && AudioManager::Instance) AudioManager::Instance->PlayClickSound();
  Show(pressed);
}

void ButtonFace::OnDisable() { Show(false); }

void ButtonFace::Show(bool pressed) {
  shownPressed_ = pressed;
  if (face) face->transform().SetLocalScale(engine::Vec3(pressed ? pressedScale : 1.0f));
}

}  // namespace game

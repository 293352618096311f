/*
 * Flips a static flag on each click and shows it with the picture recorded in Start or the off
 * picture.
 */
#include "game/sound/SoundOff.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

void SoundOff::Start() {
  if (!button) return;
  if (auto* picture = button->gameObject()->GetComponent<engine::Image>()) soundOnImage = picture->sprite;
}

void SoundOff::VisitReferences(engine::ReferenceMap& map) { map(button); }

void SoundOff::ButtonClickked() {
  // Flipped before the button check, so the state changes even without a button.
  isOn = !isOn;
  if (!button) return;
  if (auto* picture = button->gameObject()->GetComponent<engine::Image>()) picture->sprite = isOn ? soundOnImage : soundOffImage;
}

}  // namespace game

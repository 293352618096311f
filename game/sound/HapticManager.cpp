/*
 * Holds the state of the vibration switch and turns haptic types into the names the haptics
 * service plays. Start loads the stored flag, and a click passes the new state to the picture, the
 * AudioManager and the stored key.
 */
#include "game/sound/HapticManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/sound/AudioManager.h"
#include "game/sound/AudioOnOff.h"

namespace game {

void HapticManager::Awake() { engine::ClaimInstance(Instance, this); }

void HapticManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void HapticManager::Start() {
  if (hapticButton) hapticButton->gameObject()->SetActive(false);
  hapticOn = AudioOnOff::hapticOnKey.Get();
  Show(hapticOn);
}

void HapticManager::VisitReferences(engine::ReferenceMap& map) { map(hapticButton); }

void HapticManager::Show(bool on) {
  if (!hapticButton) return;
  // What the button shows: its target graphic, else its own picture.
  auto* picture = dynamic_cast<engine::Image*>(hapticButton->targetGraphic);
  if (!picture) picture = hapticButton->gameObject()->GetComponent<engine::Image>();
  if (picture) picture->sprite = on ? hapticOnImage : hapticOffImage;
}

void HapticManager::HaptiButtonClicked() {
  // Show takes the negated value because hapticOn flips only on the next line; swapping the two
  // lines as they stand would show the old state.
  Show(!hapticOn);
  hapticOn = !hapticOn;
  // AudioManager reads the stored key only in its Start, so a later change has to be handed to it
  // directly.
  if (AudioManager::Instance) AudioManager::Instance->hapticOn = hapticOn;
  AudioOnOff::hapticOnKey.Set(hapticOn);
}

const char* ToString(HapticType type) {
  switch (type) {
    case HapticType::Light: return "Light";
    case HapticType::Medium: return "Medium";
    case HapticType::Heavy: return "Heavy";
    case HapticType::Success: return "Success";
    case HapticType::Warning: return "Warning";
    case HapticType::Error: return "Error";
  }
  // Reached only by a value outside the enum, such as a cast 6, which then counts as Light.
  return "Light";
}

namespace HapticManagerClass {

void TriggerHaptic(HapticType type) { engine::Runtime::Current().services().haptics().Play(ToString(type)); }

void PlayHaptic(HapticType type) { engine::Runtime::Current().services().haptics().Play(ToString(type)); }

}  // namespace HapticManagerClass

}  // namespace game

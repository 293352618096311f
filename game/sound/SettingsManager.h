#pragma once
// The settings screen: the push-strength slider, the sound-effect toggle, and the reset of all
// progress behind a confirmation. The controls announce their values; what the player sets is
// stored only from half a second after start, so the controls' own start-up never overwrites it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/StoredKey.h"

namespace engine {
class GameObject;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class SettingsManager : public engine::Behaviour<SettingsManager> {
 public:
  static inline SettingsManager* Instance = nullptr;
  // The push-strength slider's value, 0..1.
  static inline engine::Event<float> onPushMagnitudeChanged{"SettingsManager.onPushMagnitudeChanged"};
  static inline engine::Event<bool> onSFXValueChanged{"SettingsManager.onSFXValueChanged"};
  static inline const StoredFloat pushMagnitudeKey{"lastPushMagnitude"};
  static inline const StoredFlag sfxActiveKey{"sfxActiveKey"};

  engine::GameObject* resetProgressPrompt = nullptr;
  engine::Slider* pushMagnitudeSlider = nullptr;
  engine::Toggle* sfxToggle = nullptr;
  bool canSave = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Bound to the controls' change notifications.
  void SliderValueChangedCallback();
  void ToggleCallback(bool sfxActive);
  // Button handlers.
  void ResetProgressButtonCallback();
  void ResetProgressYes();
  void ResetProgressNo();

 private:
  engine::Routine StartSequence();
  void Save();
};

}  // namespace game

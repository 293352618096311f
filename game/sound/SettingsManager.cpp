/*
 * Links the settings controls to their events and stored keys. A change runs through a callback
 * that raises the event and then calls Save, which writes nothing until canSave is set. Awake
 * fills the controls from storage; Start's routine announces their values and opens saving half a
 * second later.
 */
#include "game/sound/SettingsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/SceneIds.h"

namespace game {

void SettingsManager::Awake() {
  if (!engine::ClaimInstance(Instance, this)) return;
  if (pushMagnitudeSlider) {
    // The listener is added before the stored value is set, so a notification from SetValue
    // reaches the callback while canSave is still false.
    pushMagnitudeSlider->onValueChanged.AddListener([this](float) { SliderValueChangedCallback(); });
    pushMagnitudeSlider->SetValue(pushMagnitudeKey.Get());
  }
  if (sfxToggle) {
    sfxToggle->onValueChanged.AddListener([this](bool on) { ToggleCallback(on); });
    sfxToggle->SetIsOn(sfxActiveKey.Get());
    engine::Log::Info("{}", sfxToggle->isOn() ? "True" : "False");
  }
}

void SettingsManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void SettingsManager::Start() { StartRoutine(StartSequence()); }

void SettingsManager::VisitReferences(engine::ReferenceMap& map) {
  map(resetProgressPrompt);
  map(pushMagnitudeSlider);
  map(sfxToggle);
}

engine::Routine SettingsManager::StartSequence() {
  // Raised from Start as well, for listeners that subscribed after Awake had set the controls.
  if (pushMagnitudeSlider) onPushMagnitudeChanged.Raise(pushMagnitudeSlider->value());
  if (sfxToggle) onSFXValueChanged.Raise(sfxToggle->isOn());
  co_await engine::Wait(0.5);
  canSave = true;
}

void SettingsManager::SliderValueChangedCallback() {
  if (pushMagnitudeSlider) onPushMagnitudeChanged.Raise(pushMagnitudeSlider->value());
  Save();
}

void SettingsManager::ToggleCallback(bool sfxActive) {
  onSFXValueChanged.Raise(sfxActive);
  Save();
}

void SettingsManager::Save() {
  // Save writes both keys, so without this guard a notification while the slider loads would store
  // the toggle's initial state before its own key is read.
  if (!canSave) return;
  if (pushMagnitudeSlider) pushMagnitudeKey.Set(pushMagnitudeSlider->value());
  if (!sfxToggle) return;
  engine::Log::Info("Sfx value : {}", sfxToggle->isOn() ? 1 : 0);
  sfxActiveKey.Set(sfxToggle->isOn());
}

void SettingsManager::ResetProgressButtonCallback() {
  if (resetProgressPrompt) resetProgressPrompt->SetActive(true);
}

void SettingsManager::ResetProgressNo() {
  if (resetProgressPrompt) resetProgressPrompt->SetActive(false);
}

// The game starts over from the loader scene as on a fresh installation.
void SettingsManager::ResetProgressYes() {
  // Clears the whole store, not just this screen's two keys, and does so before the load so that
  // the loader scene finds it empty.
  engine::Runtime::Current().prefs().DeleteAll();
  engine::Scenes().LoadScene(kLoaderSceneIndex);
}

}  // namespace game

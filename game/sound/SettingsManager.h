#pragma once
// The settings screen. Its push-strength and sound-effect controls announce their values.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class SettingsManager : public engine::Behaviour<SettingsManager> {
 public:
  // The push-strength slider's value, 0..1.
  static inline engine::Event<float> onPushMagnitudeChanged{"SettingsManager.onPushMagnitudeChanged"};
  static inline engine::Event<bool> onSFXValueChanged{"SettingsManager.onSFXValueChanged"};
};

}  // namespace game

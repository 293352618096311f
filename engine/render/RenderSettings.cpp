/*
 * Checks and stores the run's multisample count. The static calls look up the current run each
 * time and hold no value themselves, so the check also covers callers using the state directly.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void RenderSettingsState::SetAntiAliasing(int samples) {
  if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
    Log::Warning("anti-aliasing of {} samples ignored: use 0, 2, 4 or 8", samples);
    return;
  }
  antiAliasing_ = samples;
}

int RenderSettings::antiAliasing() { return Runtime::Current().renderSettings().antiAliasing(); }

void RenderSettings::SetAntiAliasing(int samples) { Runtime::Current().renderSettings().SetAntiAliasing(samples); }

}  // namespace engine

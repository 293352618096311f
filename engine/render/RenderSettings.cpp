#include "engine/render/RenderSettings.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
int g_antiAliasing = 0;
}

int RenderSettings::antiAliasing() { return g_antiAliasing; }

void RenderSettings::SetAntiAliasing(int samples) {
  if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
    Log::Warning("anti-aliasing of {} samples ignored: use 0, 2, 4 or 8", samples);
    return;
  }
  g_antiAliasing = samples;
}

}  // namespace engine

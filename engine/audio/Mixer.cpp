#include "engine/audio/Mixer.h"

#include "engine/audio/RecordingMixer.h"

namespace engine {

namespace {
std::unique_ptr<Mixer> g_mixer;
}

Mixer& Audio::mixer() {
  if (!g_mixer) g_mixer = std::make_unique<RecordingMixer>();
  return *g_mixer;
}

void Audio::SetMixer(std::unique_ptr<Mixer> mixer) { g_mixer = std::move(mixer); }

RecordingMixer& Audio::UseRecordingMixer() {
  auto recorder = std::make_unique<RecordingMixer>();
  RecordingMixer& out = *recorder;
  g_mixer = std::move(recorder);
  return out;
}

}  // namespace engine

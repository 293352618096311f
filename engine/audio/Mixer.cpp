/*
 * Forwards mixer access and installation to the current run.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/RecordingMixer.h"
#include "engine/core/Runtime.h"

namespace engine {

Mixer& Audio::mixer() { return Runtime::Current().mixer(); }

void Audio::SetMixer(std::unique_ptr<Mixer> mixer) { Runtime::Current().SetMixer(std::move(mixer)); }

RecordingMixer& Audio::UseRecordingMixer() {
  auto recorder = std::make_unique<RecordingMixer>();
  // Taken before the move empties `recorder`; it stays valid while the run keeps this mixer.
  RecordingMixer& out = *recorder;
  SetMixer(std::move(recorder));
  return out;
}

}  // namespace engine

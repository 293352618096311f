/*
 * Turns each play into a SoundPlay kept in call order. Own clips and one-shots both pass through
 * Note, which copies names and settings at that moment, so later changes to the source do not
 * alter the record.
 */
#include "engine/audio/RecordingMixer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"

namespace engine {

int RecordingMixer::Count(std::string_view clip) const {
  return static_cast<int>(std::count_if(plays_.begin(), plays_.end(), [&](const SoundPlay& p) { return p.clip == clip; }));
}

void RecordingMixer::Play(const AudioSource& source) {
  if (source.clip) Note(source, *source.clip, false, source.volume, 1);
}

void RecordingMixer::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale, float pitch) {
  // A source at volume 0.5 with scale 0.4 is noted as 0.2.
  Note(source, clip, true, source.volume * volumeScale, pitch);
}

void RecordingMixer::Note(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume, float pitch) {
  SoundPlay play;
  play.clip = clip.name();
  // Without a run there is no clock to read, so frame and time stay 0.
  if (Runtime::HasCurrent()) {
    play.frame = Time::frameCount();
    play.time = Time::time();
  }
  play.source = source.gameObject();
  play.sourceName = source.gameObject() ? source.gameObject()->name : std::string();
  play.oneShot = oneShot;
  play.muted = source.mute;
  play.volume = volume;
  play.pitch = pitch;
  // Has to come before the move below, which takes the strings out of `play`.
  if (Trace::KeepsOutput())
    Trace::OutputEvent("sound", {TraceArg(play.clip), TraceArg(play.sourceName), TraceArg(oneShot), TraceArg(play.muted)});
  plays_.push_back(std::move(play));
}

}  // namespace engine

#pragma once
// The sound device as audio sources see it. Each run has its own: a backend installs the real
// one; until then (and headless) a RecordingMixer notes every play so tests and traces can tell
// what sounded.
#include <memory>

namespace engine {

class AudioClip;
class AudioSource;
class RecordingMixer;

class Mixer {
 public:
  virtual ~Mixer() = default;
  // The source's own clip (`source.clip`, looping when `source.loop`) starts from the beginning,
  // replacing what that clip was playing.
  virtual void Play(const AudioSource& source) = 0;
  // `clip` once on top, at the source's volume times `volumeScale`, sped up by `pitch` (1: as
  // recorded, 2: an octave higher and half as long).
  virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale, float pitch) = 0;
  // The source's clip and its one-shots go quiet; the mixer forgets the source.
  virtual void Stop(const AudioSource& source) = 0;
  virtual void Pause(const AudioSource& source) = 0;
  virtual void UnPause(const AudioSource& source) = 0;
  // Once a frame for every active source, so the device follows `volume` and `mute`.
  virtual void Refresh(const AudioSource& source) = 0;
};

// The current run's mixer.
namespace Audio {
Mixer& mixer();
// Null puts a fresh recording mixer back.
void SetMixer(std::unique_ptr<Mixer> mixer);
// Installs a fresh recording mixer and returns it.
RecordingMixer& UseRecordingMixer();
}  // namespace Audio

}  // namespace engine

#pragma once
// The headless mixer: plays nothing, notes every play (and writes it to the trace when one is
// open).
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

class GameObject;

struct SoundPlay {
  std::string clip;
  unsigned long long frame = 0;
  double time = 0;                   // game time
  const GameObject* source = nullptr;  // for identity only; it may be gone by now
  std::string sourceName;
  bool oneShot = false;
  bool muted = false;
  float volume = 1;  // the source's volume, times the one-shot's scale
  float pitch = 1;
};

class RecordingMixer : public Mixer {
 public:
  const std::vector<SoundPlay>& plays() const { return plays_; }
  // Plays of the clip with this name.
  int Count(std::string_view clip) const;
  void Clear() { plays_.clear(); }

  void Play(const AudioSource& source) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale, float pitch) override;
  void Stop(const AudioSource&) override {}
  void Pause(const AudioSource&) override {}
  void UnPause(const AudioSource&) override {}
  void Refresh(const AudioSource&) override {}

 private:
  void Note(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume, float pitch);

  std::vector<SoundPlay> plays_;
};

}  // namespace engine

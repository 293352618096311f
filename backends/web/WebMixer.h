#pragma once
// The sound device through the page's Web Audio: every clip becomes an audio buffer on first
// play; a source's own clip and its one-shots play as buffer voices through gains that follow the
// source's volume (silent while muted). Browsers hold sound back until the player first touches
// the page: the audio context starts suspended and resumes at the first tap or key, so what
// plays before (the menu's music) is heard from then on.
#include <unordered_map>
#include <vector>

#include "engine/audio/Mixer.h"

namespace backends {

class WebMixer : public engine::Mixer {
 public:
  WebMixer();
  ~WebMixer() override;
  WebMixer(const WebMixer&) = delete;
  WebMixer& operator=(const WebMixer&) = delete;

  void Play(const engine::AudioSource& source) override;
  void PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip, float volumeScale,
                   float pitch) override;
  void Stop(const engine::AudioSource& source) override;
  void Pause(const engine::AudioSource& source) override;
  void UnPause(const engine::AudioSource& source) override;
  void Refresh(const engine::AudioSource& source) override;

 private:
  struct Buffer {
    const float* samples = nullptr;  // which clip it was made from (an address can be reused)
    int id = 0;
  };
  struct Voice {
    int id = 0;  // 0: none
    float volumeScale = 1;
  };
  struct SourceVoices {
    Voice clip;
    std::vector<Voice> oneShots;
  };

  int BufferOf(const engine::AudioClip& clip);
  static void SetGain(const Voice& voice, const engine::AudioSource& source);

  std::unordered_map<const engine::AudioClip*, Buffer> buffers_;
  std::unordered_map<const engine::AudioSource*, SourceVoices> sources_;
  int nextId_ = 1;
};

}  // namespace backends

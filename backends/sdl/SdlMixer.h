#pragma once
// The sound device through SDL2_mixer: every source's own clip and its one-shots play on mixer
// channels at the source's volume (silent while muted). Clips are converted to the device's
// format once per pitch they are played at, on first play.
#include <cstdint>
#include <memory>
#include <string>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/Mixer.h"

struct Mix_Chunk;

namespace backends {

class SdlMixer : public engine::Mixer {
 public:
  static constexpr int kChannels = 32;

  // Null, with the reason in `error`, when no audio device opens.
  static std::unique_ptr<SdlMixer> Open(std::string& error);
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  void Play(const engine::AudioSource& source) override;
  void PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip, float volumeScale,
                   float pitch) override;
  void Stop(const engine::AudioSource& source) override;
  void Pause(const engine::AudioSource& source) override;
  void UnPause(const engine::AudioSource& source) override;
  void Refresh(const engine::AudioSource& source) override;

  // Sounds of this source still playing (its clip and its one-shots).
  int SoundingCount(const engine::AudioSource& source) const;

 private:
  struct Converted {
    const float* samples = nullptr;  // which clip it was made from (an address can be reused)
    size_t count = 0;
    std::vector<std::int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    float volumeScale = 1;
  };
  struct SourceVoices {
    Voice clip;
    std::vector<Voice> oneShots;
  };

  SdlMixer() = default;
  // A pitch other than 1 is a resampling of its own.
  Mix_Chunk* ChunkOf(const engine::AudioClip& clip, float pitch = 1);
  // Still playing what we started on it (channels are reused once a sound ends).
  static bool Sounding(const Voice& voice);
  static void SetVolume(const Voice& voice, const engine::AudioSource& source);
  static bool Playing(const Mix_Chunk* chunk);
  void FreeFinishedRetired();

  int rate_ = 44100;
  std::map<std::pair<const engine::AudioClip*, float>, Converted> clips_;
  // Sounds of clips that are gone, kept until their last channel has finished with them.
  std::vector<Converted> retired_;
  std::unordered_map<const engine::AudioSource*, SourceVoices> sources_;
};

// The sound module's one entry point, looked up by this name: the opened device, or null with the
// reason in `error`, as SdlMixer::Open.
inline constexpr const char* kOpenSoundEntry = "MergedropOpenSound";
using OpenSoundEntry = engine::Mixer* (*)(std::string& error);

}  // namespace backends

#pragma once
// A mixer that renders instead of playing: it keeps what every source was asked to play, at the
// run's real time, and mixes it afterwards into samples the way the device mixes its channels
// (each sound at its source's volume, silent while the source is muted or paused, summed), so a
// test can measure what a player would hear: peaks, and the level of each source.
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

// A rendered stretch of sound: the whole mix, and each source's part of it by its object's name.
struct Mixdown {
  int sampleRate = 0;
  std::vector<float> mix;
  std::map<std::string, std::vector<float>> bySource;
};

class MixdownMixer : public Mixer {
 public:
  void Play(const AudioSource& source) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale, float pitch) override;
  void Stop(const AudioSource& source) override;
  void Pause(const AudioSource& source) override;
  void UnPause(const AudioSource& source) override;
  void Refresh(const AudioSource& source) override;

  // The first `seconds` of the run's real time.
  Mixdown Render(double seconds, int sampleRate) const;

 private:
  struct Voice {
    const AudioSource* source;
    std::shared_ptr<const std::vector<float>> samples;
    int clipRate;
    double start;
    double end = std::numeric_limits<double>::infinity();
    float volumeScale;
    float pitch;
    bool loop;
    bool ownClip;  // the source's clip, which a new Play or a Stop ends
  };
  // A source's gain from `time` on.
  struct Gain {
    double time;
    float gain;
  };
  struct SourceTrack {
    std::string name;
    std::vector<Gain> gains;
    bool paused = false;
  };

  SourceTrack& Track(const AudioSource& source);
  void NoteGain(const AudioSource& source);
  std::shared_ptr<const std::vector<float>> SamplesOf(const AudioClip& clip);

  std::vector<Voice> voices_;
  std::map<const AudioSource*, SourceTrack> tracks_;
  std::map<const AudioClip*, std::shared_ptr<const std::vector<float>>> clips_;
};

}  // namespace engine

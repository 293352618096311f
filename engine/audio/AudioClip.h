#pragma once
// A mono sound: float samples in -1..1 at a sample rate. Generated-sound code makes them; the
// mixer plays them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);
  // 16-bit samples are scaled to -1..1.
  AudioClip(std::string name, const std::vector<std::int16_t>& samples, int sampleRate);
  // `sampleCount` samples that `render` makes the first time they are asked for: the length is
  // known at once, and a run that plays nothing renders nothing.
  AudioClip(std::string name, std::size_t sampleCount, int sampleRate, std::function<std::vector<float>()> render);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const;
  int sampleRate() const { return sampleRate_; }
  // Seconds.
  float length() const;

 private:
  std::string name_;
  std::size_t sampleCount_;
  mutable std::vector<float> samples_;
  mutable std::function<std::vector<float>()> render_;
  int sampleRate_;
};

}  // namespace engine

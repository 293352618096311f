#pragma once
// A mono sound: float samples in -1..1 at a sample rate. Generated-sound code makes them; the
// mixer plays them.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);
  // 16-bit samples are scaled to -1..1.
  AudioClip(std::string name, const std::vector<std::int16_t>& samples, int sampleRate);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  // Seconds.
  float length() const;

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
};

}  // namespace engine

#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

int CheckedRate(const std::string& name, int sampleRate) {
  if (sampleRate > 0) return sampleRate;
  // Lengths divide by the rate; the common rate keeps them finite.
  Log::Error("audio clip {}: sample rate {} replaced by 44100", name, sampleRate);
  return 44100;
}

std::vector<float> Scaled(const std::vector<std::int16_t>& samples) {
  std::vector<float> out;
  out.reserve(samples.size());
  for (std::int16_t s : samples) out.push_back(static_cast<float>(s) / 32768.0f);
  return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(CheckedRate(name_, sampleRate)) {}

AudioClip::AudioClip(std::string name, const std::vector<std::int16_t>& samples, int sampleRate)
    : AudioClip(std::move(name), Scaled(samples), sampleRate) {}

float AudioClip::length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

}  // namespace engine

/*
 * Holds a sound either as ready samples or as a function that makes them on first use. The sample
 * count is fixed at construction, so the length can be told without rendering, and a late render
 * is fitted to that count.
 */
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
  // -32768 maps to exactly -1 and 32767 to just under 1.
  for (std::int16_t s : samples) out.push_back(static_cast<float>(s) / 32768.0f);
  return out;
}

}  // namespace

// Members initialise in declaration order, so the count is read before `samples` is moved away.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      sampleCount_(samples.size()),
      samples_(std::move(samples)),
      sampleRate_(CheckedRate(name_, sampleRate)) {}

AudioClip::AudioClip(std::string name, const std::vector<std::int16_t>& samples, int sampleRate)
    : AudioClip(std::move(name), Scaled(samples), sampleRate) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, int sampleRate, std::function<std::vector<float>()> render)
    : name_(std::move(name)), sampleCount_(sampleCount), render_(std::move(render)), sampleRate_(CheckedRate(name_, sampleRate)) {}

const std::vector<float>& AudioClip::samples() const {
  if (!render_) return samples_;
  samples_ = render_();
  // An empty function marks the clip as rendered, so later calls return the kept samples.
  render_ = nullptr;
  if (samples_.size() != sampleCount_) {
    // The length the game timed with stays the length that plays.
    Log::Error("audio clip {}: rendered {} samples for {}", name_, samples_.size(), sampleCount_);
    // Short renders are padded with silence and long ones cut.
    samples_.resize(sampleCount_, 0.0f);
  }
  return samples_;
}

float AudioClip::length() const { return static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_); }

}  // namespace engine

#include "game/scenes/MenuMusic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

namespace {

constexpr int kRate = 22050;
constexpr float kBeat = 0.6f;  // 100 beats a minute
constexpr int kBeats = 16;     // four bars, then the loop starts over
constexpr float kTwoPi = 6.2831853f;

float Frequency(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// A plucked, rounded tone: a sine with a little octave above it, quick attack, long decay.
// Notes wrap around the end of the loop, so it repeats without a seam.
void AddNote(std::vector<float>& out, float startBeat, float beats, int semitone, float loudness) {
  float frequency = Frequency(semitone);
  float length = beats * kBeat + 0.35f;
  auto first = static_cast<size_t>(startBeat * kBeat * kRate);
  auto count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / kRate;
    float attack = std::min(1.0f, t / 0.012f);
    float decay = std::exp(-2.6f * t / length);
    float release = std::min(1.0f, (length - t) / 0.3f);
    float wave = std::sin(kTwoPi * frequency * t) + 0.25f * std::sin(kTwoPi * 2 * frequency * t);
    out[(first + i) % out.size()] += loudness * attack * decay * release * wave;
  }
}

}  // namespace

std::shared_ptr<const engine::AudioClip> MakeMenuMusic() {
  auto count = static_cast<size_t>(kBeats * kBeat * kRate);
  // Rendered when it first plays: a run without sound never needs the samples.
  return std::make_shared<engine::AudioClip>("music", count, kRate, [count] {
    std::vector<float> samples(count, 0.0f);
    // C major pentatonic around C5 (semitones from A4): a lazy, bouncing tune.
    const int melody[kBeats] = {3, 7, 10, 7, 12, 10, 7, 5, 3, 5, 7, 10, 7, 5, 3, -2};
    for (int beat = 0; beat < kBeats; ++beat) AddNote(samples, static_cast<float>(beat), 0.9f, melody[beat], 0.16f);
    // Bass: C, A, F, G, one a bar, with a softer fifth on the third beat.
    const int bass[4] = {-21, -24, -28, -26};
    for (int bar = 0; bar < 4; ++bar) {
      AddNote(samples, bar * 4.0f, 3.5f, bass[bar], 0.2f);
      AddNote(samples, bar * 4.0f + 2, 1.5f, bass[bar] + 7, 0.1f);
    }
    return samples;
  });
}

}  // namespace game

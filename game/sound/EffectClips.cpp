#include "game/sound/EffectClips.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace game {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.2831853f;

using Clip = std::shared_ptr<const engine::AudioClip>;

std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

float Seconds(size_t sample) { return static_cast<float>(sample) / kRate; }

// A bubble pop: a sine that falls from 1.8 times its pitch, gone in a tenth of a second.
Clip MakeMergeClip(const std::string& name, float pitch) {
  constexpr float kLength = 0.16f;
  std::vector<float> samples = Silence(kLength);
  float phase = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    float t = Seconds(i);
    phase += kTwoPi * pitch * (1.0f + 0.8f * std::exp(-40.0f * t)) / kRate;
    float attack = std::min(1.0f, t / 0.004f);
    samples[i] = 0.45f * attack * std::exp(-28.0f * t) * std::sin(phase);
  }
  return std::make_shared<engine::AudioClip>(name, std::move(samples), kRate);
}

// A soft low thump as the piece leaves the hook.
Clip MakeDropClip() {
  constexpr float kLength = 0.2f;
  std::vector<float> samples = Silence(kLength);
  float phase = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    float t = Seconds(i);
    phase += kTwoPi * (90.0f + 140.0f * std::exp(-25.0f * t)) / kRate;
    float attack = std::min(1.0f, t / 0.006f);
    samples[i] = 0.5f * attack * std::exp(-18.0f * t) * std::sin(phase);
  }
  return std::make_shared<engine::AudioClip>("drop", std::move(samples), kRate);
}

// One rising chime added into `out` from `start` seconds.
void AddChime(std::vector<float>& out, float start, float pitch, float loudness) {
  constexpr float kLength = 0.18f;
  auto first = static_cast<size_t>(start * kRate);
  for (size_t i = 0; i < static_cast<size_t>(kLength * kRate) && first + i < out.size(); ++i) {
    float t = Seconds(i);
    float rising = pitch + 900.0f * t / kLength;
    out[first + i] += loudness * std::sin(kTwoPi * rising * t) * std::exp(-14.0f * t);
  }
}

Clip MakeCoinClip() {
  std::vector<float> samples = Silence(0.18f);
  AddChime(samples, 0, 1320.0f, 0.35f);
  return std::make_shared<engine::AudioClip>("coin", std::move(samples), kRate);
}

// A handful of chimes tumbling in, each a little higher.
Clip MakeCoinsClip() {
  constexpr int kChimes = 7;
  constexpr float kGap = 0.065f;
  std::vector<float> samples = Silence(kGap * (kChimes - 1) + 0.2f);
  for (int c = 0; c < kChimes; ++c) AddChime(samples, kGap * c, 1180.0f + 60.0f * c, 0.22f);
  return std::make_shared<engine::AudioClip>("coins", std::move(samples), kRate);
}

// A sung nonsense name: FM syllables that grow longer and more and sink lower with the size. The set
// chooses the timbre (modulation depth and ratio), so every mode sounds like its own crowd.
Clip MakeVoiceClip(const std::string& set, FruitType type, float depth, float ratio) {
  int size = static_cast<int>(type);
  float length = 0.4f + 0.2f * static_cast<float>(size);
  int syllables = 1 + size / 3;
  float syllable = length / static_cast<float>(syllables);
  float basePitch = 440.0f * std::pow(2.0f, (10.0f - 1.6f * static_cast<float>(size)) / 12.0f);
  std::vector<float> samples = Silence(length);
  float phase = 0;
  size_t perSyllable = samples.size() / static_cast<size_t>(syllables) + 1;
  for (int s = 0; s < syllables; ++s) {
    // Syllables step up and down around the base pitch.
    float step = (s % 2 == 0 ? 0.0f : 3.0f) - (s % 3 == 2 ? 2.0f : 0.0f);
    float pitch = basePitch * std::pow(2.0f, step / 12.0f);
    size_t first = perSyllable * static_cast<size_t>(s);
    for (size_t i = first; i < std::min(samples.size(), first + perSyllable); ++i) {
      float inSyllable = Seconds(i - first);
      float vibrato = 1.0f + 0.012f * std::sin(kTwoPi * 5.5f * Seconds(i));
      phase += kTwoPi * pitch * vibrato / kRate;
      // Whole turns dropped keep the sines exact; the ratio is whole, so the modulator agrees.
      if (phase > kTwoPi) phase -= kTwoPi;
      float attack = std::min(1.0f, inSyllable / 0.02f);
      float release = std::clamp((syllable - inSyllable) / 0.06f, 0.0f, 1.0f);
      float envelope = attack * release * (0.6f + 0.4f * std::exp(-3.0f * inSyllable));
      samples[i] = 0.3f * envelope * std::sin(phase + depth * envelope * std::sin(ratio * phase));
    }
  }
  return std::make_shared<engine::AudioClip>(VoiceClipName(set, type), std::move(samples), kRate);
}

std::vector<Clip> MakeVoiceLine(const std::string& set) {
  unsigned hash = 0;
  for (unsigned char c : set) hash = hash * 31 + c;
  float depth = 0.8f + static_cast<float>(hash % 7) * 0.3f;
  float ratio = (hash / 7) % 2 == 0 ? 1.0f : 2.0f;
  std::vector<Clip> line;
  for (int t = 0; t < kFruitTypeCount; ++t) line.push_back(MakeVoiceClip(set, static_cast<FruitType>(t), depth, ratio));
  return line;
}

}  // namespace

std::string VoiceClipName(const std::string& set, FruitType type) { return set + "_" + ToString(type); }

EffectClips MakeEffectClips(const std::vector<std::string>& voicedSets) {
  EffectClips clips;
  clips.merges = {MakeMergeClip("merge1", 520.0f), MakeMergeClip("merge2", 620.0f), MakeMergeClip("merge3", 740.0f)};
  clips.drop = MakeDropClip();
  clips.coin = MakeCoinClip();
  clips.coins = MakeCoinsClip();
  for (const std::string& set : voicedSets)
    if (!clips.voices.contains(set)) clips.voices[set] = MakeVoiceLine(set);
  return clips;
}

}  // namespace game

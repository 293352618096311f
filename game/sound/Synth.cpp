#include "game/sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace game::synth {

namespace {

constexpr float kRate = static_cast<float>(kSampleRate);
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

float TimeOf(size_t sample) { return static_cast<float>(sample) / kRate; }
float Note(float semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// A repeatable noise source.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffff) / 8388607.5f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// A sawtooth without the aliasing of a naive one (polyBLEP at the jump).
class Saw {
 public:
  float Next(float frequency) {
    float dt = std::min(frequency / kRate, 0.5f);
    phase_ += dt;
    if (phase_ >= 1) phase_ -= 1;
    float v = 2 * phase_ - 1;
    if (phase_ < dt) {
      float t = phase_ / dt;
      v -= t + t - t * t - 1;
    } else if (phase_ > 1 - dt) {
      float t = (phase_ - 1) / dt;
      v -= t * t + t + t + 1;
    }
    return v;
  }

 private:
  float phase_ = 0;
};

// A resonant band-pass (the audio cookbook's, constant peak gain), for vowel formants.
class BandPass {
 public:
  void Tune(float centre, float q) {
    float w = kTwoPi * std::min(centre, kRate * 0.45f) / kRate;
    float alpha = std::sin(w) / (2 * q);
    float a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
  }
  float Next(float x) {
    float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A one-pole low-pass, to take the fizz off noise.
class Smooth {
 public:
  explicit Smooth(float cutoff) : k_(1 - std::exp(-kTwoPi * cutoff / kRate)) {}
  float Next(float x) { return y_ += k_ * (x - y_); }

 private:
  float k_;
  float y_ = 0;
};

// Scales the loudest sample to `peak`.
void Normalise(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest > 0)
    for (float& s : samples) s *= peak / loudest;
}

// A clip `seconds` long whose samples `fill` writes over silence the first time they are
// asked for; its length is known before that.
Clip MakeClip(std::string name, float seconds, std::function<void(std::vector<float>&)> fill) {
  auto count = static_cast<size_t>(seconds * kRate);
  return std::make_shared<engine::AudioClip>(std::move(name), count, kSampleRate, [count, fill = std::move(fill)] {
    std::vector<float> samples(count, 0.0f);
    fill(samples);
    return samples;
  });
}

// A bell-like pluck added into `out` at `start` seconds; with `wrap` its tail comes round to
// the beginning (for loops).
void AddPluck(std::vector<float>& out, float start, float frequency, float loudness, float decay, bool wrap,
              float brightness = 0.35f) {
  auto first = static_cast<size_t>(start * kRate);
  auto length = static_cast<size_t>(std::min(6.0f / decay, 3.0f) * kRate);
  for (size_t i = 0; i < length; ++i) {
    size_t at = first + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    float t = TimeOf(i);
    float env = std::min(1.0f, t / 0.003f) * std::exp(-decay * t);
    float tone = std::sin(kTwoPi * frequency * t) + brightness * std::sin(kTwoPi * 2 * frequency * t) * std::exp(-decay * 2 * t) +
                 0.12f * std::sin(kTwoPi * 3 * frequency * t) * std::exp(-decay * 3 * t);
    out[at] += loudness * env * tone;
  }
}

// A coin's two quick notes, the second a fourth up.
void AddCoin(std::vector<float>& out, float start, float frequency, float loudness) {
  for (int note = 0; note < 2; ++note) {
    float f = note == 0 ? frequency : frequency * 4.0f / 3.0f;
    auto first = static_cast<size_t>((start + 0.07f * static_cast<float>(note)) * kRate);
    for (size_t i = 0; first + i < out.size() && i < static_cast<size_t>(0.4f * kRate); ++i) {
      float t = TimeOf(i);
      // Odd harmonics give the square-ish ring of an old arcade coin.
      float tone = std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 3 * f * t) + 0.12f * std::sin(kTwoPi * 5 * f * t);
      float env = std::min(1.0f, t / 0.002f) * std::exp(-(note == 0 ? 30.0f : 9.0f) * t);
      out[first + i] += loudness * env * tone;
    }
  }
}

std::uint32_t Hash(const std::string& text) {
  std::uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

struct Vowel {
  float f1, f2;
};
constexpr std::array<Vowel, 5> kVowels = {{{800, 1200}, {500, 900}, {330, 850}, {300, 2250}, {480, 1850}}};  // a o u i e

}  // namespace

Clip Drop() {
  // A quick whoosh as the hook lets go, then a soft plop.
  return MakeClip("drop", 0.22f, [](std::vector<float>& s) {
    Noise noise(7);
    Smooth hush(1800);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      float t = TimeOf(i);
      float whoosh = hush.Next(noise.Next()) * std::sin(std::numbers::pi_v<float> * std::min(t / 0.07f, 1.0f)) * (t < 0.07f ? 1.0f : 0.0f);
      phase += kTwoPi * (160.0f + 260.0f * std::exp(-30.0f * t)) / kRate;
      float plop = std::sin(phase) * std::min(1.0f, t / 0.004f) * std::exp(-20.0f * t);
      s[i] = 0.5f * whoosh + plop;
    }
    Normalise(s, 0.55f);
  });
}

std::vector<Clip> Merges() {
  std::vector<Clip> clips;
  const float pitches[] = {520, 640, 780};
  for (int k = 0; k < 3; ++k) {
    // A bubble: a tone that shoots up as it bursts, with a sparkle on top.
    float f = pitches[k];
    clips.push_back(MakeClip("merge" + std::to_string(k + 1), 0.26f, [f](std::vector<float>& s) {
      float phase = 0, sparkle = 0;
      for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        float rise = 1.0f + 0.9f * (1 - std::exp(-35.0f * t));
        phase += kTwoPi * f * rise / kRate;
        sparkle += kTwoPi * f * 3.01f / kRate;
        float env = std::min(1.0f, t / 0.003f) * std::exp(-18.0f * t);
        s[i] = env * (std::sin(phase) + 0.35f * std::sin(2 * phase)) + 0.25f * std::sin(sparkle) * std::exp(-40.0f * t);
      }
      Normalise(s, 0.6f);
    }));
  }
  return clips;
}

Clip Click() {
  // A soft wooden tick: a short knock of a falling tone with a breath of noise on top.
  return MakeClip("click", 0.06f, [](std::vector<float>& s) {
    Noise noise(3);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      float t = TimeOf(i);
      phase += kTwoPi * (1400.0f + 900.0f * std::exp(-120.0f * t)) / kRate;
      float env = std::min(1.0f, t / 0.001f) * std::exp(-90.0f * t);
      s[i] = env * (std::sin(phase) + 0.2f * noise.Next());
    }
    Normalise(s, 0.35f);
  });
}

Clip Coin() {
  return MakeClip("coin", 0.5f, [](std::vector<float>& s) {
    AddCoin(s, 0, Note(14), 1.0f);  // B5 then E6
    Normalise(s, 0.5f);
  });
}

Clip Shake() {
  // Wood rattling: bursts of filtered noise, a dozen a second, under a low wobble.
  return MakeClip("shake", 0.9f, [](std::vector<float>& s) {
    Noise noise(11);
    Smooth body(900);
    for (size_t i = 0; i < s.size(); ++i) {
      float t = TimeOf(i);
      float rattle = std::pow(0.5f + 0.5f * std::sin(kTwoPi * 12.0f * t), 6.0f);
      float fade = std::min(1.0f, t / 0.05f) * std::min(1.0f, (0.9f - t) / 0.3f);
      s[i] = fade * (rattle * body.Next(noise.Next()) * 3 + 0.3f * std::sin(kTwoPi * 70.0f * t));
    }
    Normalise(s, 0.5f);
  });
}

Clip Hammer() {
  // A thump with a crack on top.
  return MakeClip("hammer", 0.35f, [](std::vector<float>& s) {
    Noise noise(5);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      float t = TimeOf(i);
      phase += kTwoPi * (90.0f + 200.0f * std::exp(-25.0f * t)) / kRate;
      s[i] = std::sin(phase) * std::exp(-12.0f * t) + 0.6f * noise.Next() * std::exp(-60.0f * t);
    }
    Normalise(s, 0.6f);
  });
}

Clip Lost() {
  // Three falling notes, the last one long and sagging.
  return MakeClip("lost", 1.3f, [](std::vector<float>& s) {
    AddPluck(s, 0.0f, Note(7), 0.7f, 5.0f, false, 0.3f);
    AddPluck(s, 0.18f, Note(3), 0.7f, 5.0f, false, 0.3f);
    AddPluck(s, 0.36f, Note(-2), 0.8f, 2.5f, false, 0.25f);
    Normalise(s, 0.55f);
  });
}

Clip Revived() {
  // A quick rising sweep of plucks.
  return MakeClip("revived", 1.0f, [](std::vector<float>& s) {
    const float run[] = {3, 7, 10, 15, 19, 22};
    for (int i = 0; i < 6; ++i) AddPluck(s, 0.06f * static_cast<float>(i), Note(run[i]), 0.6f, 5.0f, false, 0.4f);
    Normalise(s, 0.55f);
  });
}

Clip NewBest() {
  // A little fanfare: two short calls and a held chord with a coin's sparkle.
  return MakeClip("newBest", 1.6f, [](std::vector<float>& s) {
    AddPluck(s, 0.0f, Note(10), 0.7f, 6.0f, false, 0.5f);
    AddPluck(s, 0.12f, Note(10), 0.7f, 6.0f, false, 0.5f);
    for (float note : {10.0f, 14.0f, 17.0f, 22.0f}) AddPluck(s, 0.26f, Note(note), 0.45f, 1.8f, false, 0.35f);
    AddCoin(s, 0.3f, Note(29), 0.35f);
    Normalise(s, 0.6f);
  });
}

Clip Reward() {
  return MakeClip("reward", 0.8f, [](std::vector<float>& s) {
    AddPluck(s, 0.0f, Note(15), 0.7f, 4.5f, false, 0.4f);
    AddPluck(s, 0.1f, Note(22), 0.7f, 4.0f, false, 0.4f);
    AddCoin(s, 0.12f, Note(27), 0.4f);
    Normalise(s, 0.55f);
  });
}

Clip Coins() {
  return MakeClip("coins", 1.3f, [](std::vector<float>& s) {
    Noise pick(11);
    const float notes[] = {14, 16, 19, 21, 23, 26};  // a bright pentatonic run
    for (int i = 0; i < 9; ++i) {
      float start = 0.1f * static_cast<float>(i) + 0.03f * pick.Next();
      AddCoin(s, std::max(start, 0.0f), Note(notes[static_cast<size_t>(i) % 6]), 0.8f + 0.2f * pick.Next());
    }
    Normalise(s, 0.55f);
  });
}

namespace {
// A sung syllable: its register and vowels come from `seed`, its pitch and length from the size.
Clip SungSyllable(std::string name, std::uint32_t h, float registerShift, int size) {
  float length = 0.28f + 0.055f * static_cast<float>(size);
  float f0 = 440.0f * std::pow(0.885f, static_cast<float>(size)) * registerShift;
  Vowel from = kVowels[(h / 7 + static_cast<std::uint32_t>(size)) % kVowels.size()];
  Vowel to = kVowels[(h / 7 + static_cast<std::uint32_t>(size) * 3 + 2) % kVowels.size()];
  return MakeClip(std::move(name), length, [length, f0, from, to, size](std::vector<float>& s) {
    Saw saw;
    BandPass first, second;
    float sine = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      float t = TimeOf(i), u = t / length;
      // Up a little, then down: a cheerful "wee-oo" that ends lower for the big ones.
      float contour = u < 0.2f ? 1.1f + 0.5f * u : 1.2f - 0.4f * (u - 0.2f) / 0.8f;
      float vibrato = 1 + 0.025f * std::sin(kTwoPi * 5.5f * t) * std::min(1.0f, t / 0.1f);
      float f = f0 * contour * vibrato;
      if (i % 32 == 0) {
        float blend = std::clamp((u - 0.15f) / 0.6f, 0.0f, 1.0f);
        first.Tune(from.f1 + (to.f1 - from.f1) * blend, 6);
        second.Tune(from.f2 + (to.f2 - from.f2) * blend, 9);
      }
      float source = saw.Next(f);
      sine += kTwoPi * f / kRate;
      float voiced = first.Next(source) + 0.6f * second.Next(source) + 0.15f * std::sin(sine);
      // The larger sizes get a chubby octave below.
      if (size >= 6) voiced += 0.25f * std::sin(sine * 0.5f) * static_cast<float>(size - 5) / 7.0f;
      float env = std::min(1.0f, t / 0.02f) * std::min(1.0f, (length - t) / (0.3f * length));
      s[i] = voiced * env;
    }
    Normalise(s, 0.6f);
  });
}

float RegisterOf(std::uint32_t h) { return 0.85f + 0.35f * static_cast<float>(h % 1000) / 1000.0f; }
}  // namespace

std::vector<Clip> Voices(const std::string& set) {
  std::uint32_t h = Hash(set);
  // Each set has its own register and its own vowels.
  std::vector<Clip> clips;
  for (int size = 0; size < kFruitTypeCount; ++size)
    clips.push_back(SungSyllable(set + "_" + ToString(static_cast<FruitType>(size)), h, RegisterOf(h), size));
  return clips;
}

Clip Voice(const std::string& character, FruitType size, float semitones) {
  std::uint32_t h = Hash(character);
  return SungSyllable(character, h, RegisterOf(h) * std::pow(2.0f, semitones / 12.0f), static_cast<int>(size));
}

Clip SpendLoop() {
  // Quick, light plucks on a rising arpeggio, seamless when looped.
  constexpr float kStep = 0.09f;
  return MakeClip("spend", kStep * 12, [](std::vector<float>& s) {
    const float notes[] = {14, 19, 23, 26, 23, 19};
    for (int i = 0; i < 12; ++i)
      AddPluck(s, kStep * static_cast<float>(i), Note(notes[i % 6] + (i >= 6 ? 2.0f : 0.0f)), 0.5f, 16.0f, true, 0.5f);
    Normalise(s, 0.35f);
  });
}

Clip ObjectRevealed() {
  return MakeClip("revealed", 1.0f, [](std::vector<float>& s) {
    AddPluck(s, 0, Note(15), 0.8f, 5.0f, false, 0.4f);
    AddPluck(s, 0.08f, Note(22), 0.7f, 4.5f, false, 0.4f);
    AddPluck(s, 0.16f, Note(27), 0.6f, 4.0f, false, 0.3f);
    Normalise(s, 0.55f);
  });
}

Clip AreaComplete() {
  // Up a major chord, then the chord together.
  return MakeClip("areaComplete", 1.8f, [](std::vector<float>& s) {
    const float run[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) AddPluck(s, 0.11f * static_cast<float>(i), Note(run[i]), 0.7f, 4.0f, false, 0.45f);
    for (float note : {3.0f, 7.0f, 10.0f, 15.0f}) AddPluck(s, 0.5f, Note(note), 0.45f, 2.2f, false, 0.3f);
    AddCoin(s, 0.5f, Note(27), 0.4f);
    Normalise(s, 0.6f);
  });
}

}  // namespace game::synth

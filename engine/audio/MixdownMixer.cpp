/*
 * Records voices and gain changes as calls arrive, then mixes them offline in Render. A voice
 * holds its samples, pitch and start and end times; a source's track holds its gain over time,
 * shared by its own clip and its one-shots. Play and PlayOneShot note the gain before adding a
 * voice, so Render finds a track for each voice.
 */
#include "engine/audio/MixdownMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
double Now() { return Runtime::HasCurrent() ? Time::unscaledTime() : 0.0; }
}  // namespace

MixdownMixer::SourceTrack& MixdownMixer::Track(const AudioSource& source) {
  auto [it, added] = tracks_.try_emplace(&source);
  if (added) it->second.name = source.gameObject() ? source.gameObject()->name : std::string();
  return it->second;
}

void MixdownMixer::NoteGain(const AudioSource& source) {
  SourceTrack& track = Track(source);
  float gain = source.mute || track.paused ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
  // Only changes are stored, so the refresh each frame adds nothing while the gain holds.
  if (track.gains.empty() || track.gains.back().gain != gain) track.gains.push_back({Now(), gain});
}

std::shared_ptr<const std::vector<float>> MixdownMixer::SamplesOf(const AudioClip& clip) {
  // Copied, as a device would hold its own converted copy: the clip may go before the render.
  auto& kept = clips_[&clip];
  // A different size means another clip now sits at this address, so a new copy is made; voices
  // recorded earlier keep the old one.
  if (!kept || kept->size() != clip.samples().size()) kept = std::make_shared<const std::vector<float>>(clip.samples());
  return kept;
}

void MixdownMixer::Play(const AudioSource& source) {
  if (!source.clip) return;
  double now = Now();
  // One-shots ring on. The min keeps an end already set: 3 s stays 3 s when Play comes at 5 s.
  for (Voice& v : voices_)
    if (v.source == &source && v.ownClip) v.end = std::min(v.end, now);
  NoteGain(source);
  voices_.push_back({&source, SamplesOf(*source.clip), source.clip->sampleRate(), now,
                     std::numeric_limits<double>::infinity(), 1.0f, 1.0f, source.loop, true});
}

void MixdownMixer::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale, float pitch) {
  NoteGain(source);
  voices_.push_back({&source, SamplesOf(clip), clip.sampleRate(), Now(), std::numeric_limits<double>::infinity(),
                     volumeScale, std::max(pitch, 0.01f), false, false});
}

void MixdownMixer::Stop(const AudioSource& source) {
  double now = Now();
  for (Voice& v : voices_)
    if (v.source == &source) v.end = std::min(v.end, now);
}

void MixdownMixer::Pause(const AudioSource& source) {
  Track(source).paused = true;
  NoteGain(source);
}

void MixdownMixer::UnPause(const AudioSource& source) {
  Track(source).paused = false;
  NoteGain(source);
}

void MixdownMixer::Refresh(const AudioSource& source) { NoteGain(source); }

Mixdown MixdownMixer::Render(double seconds, int sampleRate) const {
  Mixdown out;
  out.sampleRate = sampleRate;
  auto length = static_cast<size_t>(std::max(0.0, seconds) * sampleRate);
  out.mix.assign(length, 0.0f);
  // Sources whose objects share a name share one bus.
  for (const auto& [source, track] : tracks_) out.bySource[track.name].assign(length, 0.0f);
  for (const Voice& v : voices_) {
    const std::vector<float>& in = *v.samples;
    if (in.empty()) continue;
    const SourceTrack& track = tracks_.at(v.source);
    std::vector<float>& bus = out.bySource[track.name];
    // Clip samples per output sample: a 22050 Hz clip at pitch 2 into 44100 Hz gives 1.
    double step = v.pitch * static_cast<double>(v.clipRate) / sampleRate;
    auto first = static_cast<size_t>(std::ceil(v.start * sampleRate));
    // `t` only grows within a voice, so this index just moves forward through the gain list.
    size_t gainAt = 0;
    for (size_t i = first; i < length; ++i) {
      double t = static_cast<double>(i) / sampleRate;
      if (t >= v.end) break;
      double at = (t - v.start) * sampleRate * step;
      if (at >= static_cast<double>(in.size())) {
        if (!v.loop) break;
        at = std::fmod(at, static_cast<double>(in.size()));
      }
      while (gainAt + 1 < track.gains.size() && track.gains[gainAt + 1].time <= t) ++gainAt;
      float gain = track.gains.empty() ? 1.0f : track.gains[gainAt].gain;
      auto k = static_cast<size_t>(at);
      // Linear interpolation: position 2.25 between 0.4 and 0.8 gives 0.5. Wrapping the neighbour
      // keeps the read in range at the last sample and joins a loop's end to its start.
      float a = in[k], b = in[(k + 1) % in.size()];
      float sample = (a + (b - a) * static_cast<float>(at - static_cast<double>(k))) * gain * v.volumeScale;
      bus[i] += sample;
      // The sum is not clamped, so overlapping sounds can peak above 1.
      out.mix[i] += sample;
    }
  }
  return out;
}

}  // namespace engine

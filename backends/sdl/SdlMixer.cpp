/*
 * Plays engine sounds on SDL2_mixer's channels. Play and PlayOneShot get a 16-bit stereo chunk
 * from ChunkOf, which resamples a clip and caches the result by clip address and pitch, then start
 * it on a free channel and note the channel and chunk as a voice under the source's address. The
 * other calls find the source's voices there and act on those that Sounding confirms. A chunk
 * points into PCM memory held here, so that memory has to outlive any channel playing it.
 */
#include "backends/sdl/SdlMixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace backends {

std::unique_ptr<SdlMixer> SdlMixer::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("no audio device (") + Mix_GetError() + ")";
    // No mixer object exists yet to do this in its destructor, so the subsystem is shut down by
    // hand.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixer> mixer(new SdlMixer());
  Uint16 format = 0;
  int channels = 0;
  // The device may run at another rate than the one asked for; ChunkOf resamples to the rate read
  // here.
  Mix_QuerySpec(&mixer->rate_, &format, &channels);
  Mix_AllocateChannels(kChannels);
  return mixer;
}

SdlMixer::~SdlMixer() {
  // Channels stop first, since they read the chunks freed next; the device closes after the chunks
  // are gone.
  Mix_HaltChannel(-1);
  for (auto& [clip, converted] : clips_) Mix_FreeChunk(converted.chunk);
  for (Converted& converted : retired_) Mix_FreeChunk(converted.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixer::Playing(const Mix_Chunk* chunk) {
  for (int channel = 0; channel < kChannels; ++channel)
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
  return false;
}

void SdlMixer::FreeFinishedRetired() {
  // Runs at the start of each ChunkOf, so retired sounds are freed on a later play, not at the
  // moment they end.
  std::erase_if(retired_, [](Converted& c) {
    if (Playing(c.chunk)) return false;
    Mix_FreeChunk(c.chunk);
    return true;
  });
}

Mix_Chunk* SdlMixer::ChunkOf(const engine::AudioClip& clip, float pitch) {
  FreeFinishedRetired();
  Converted& c = clips_[{&clip, pitch}];
  if (c.chunk && c.samples == clip.samples().data() && c.count == clip.samples().size()) return c.chunk;
  // A new clip at the address of one that is gone; its sound may still be playing.
  if (c.chunk) retired_.push_back(std::move(c));
  // Moving a Converted copies its raw chunk pointer, so the entry is cleared to leave one owner.
  // The moved PCM vector keeps its heap block, so a chunk still playing stays valid.
  c = Converted{};
  c.samples = clip.samples().data();
  c.count = clip.samples().size();
  // Mono floats at the clip's rate to interleaved 16-bit stereo at the device's rate.
  const std::vector<float>& in = clip.samples();
  // Input samples per output frame. A 22050 Hz clip on a 44100 Hz device steps 0.5 at pitch 1, so
  // 1000 samples become 2000 frames; at pitch 2 it steps 1 and gives 1000.
  double step = (clip.sampleRate() > 0 ? static_cast<double>(clip.sampleRate()) / rate_ : 1.0) * std::max(pitch, 0.01f);
  // At least one frame, so an empty clip becomes one silent frame.
  auto frames = static_cast<size_t>(std::max(1.0, std::floor(static_cast<double>(in.size()) / step)));
  c.pcm.assign(frames * 2, 0);
  for (size_t i = 0; i < frames && !in.empty(); ++i) {
    double at = static_cast<double>(i) * step;
    auto k = static_cast<size_t>(at);
    // Neighbours are held at the last sample, so the final frames never read past the end. At
    // position 1.5 the result is halfway between samples 1 and 2.
    float a = in[std::min(k, in.size() - 1)], b = in[std::min(k + 1, in.size() - 1)];
    float v = a + (b - a) * static_cast<float>(at - static_cast<double>(k));
    auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    c.pcm[i * 2] = s;
    c.pcm[i * 2 + 1] = s;
  }
  // The chunk refers to the PCM without copying it; the length is in bytes.
  c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), static_cast<Uint32>(c.pcm.size() * sizeof(std::int16_t)));
  return c.chunk;
}

// Mix_GetChunk still names the last chunk after it has ended, so both tests are needed. A paused
// channel counts as playing, which lets UnPause find its voices.
bool SdlMixer::Sounding(const Voice& voice) {
  return voice.channel >= 0 && Mix_Playing(voice.channel) && Mix_GetChunk(voice.channel) == voice.chunk;
}

void SdlMixer::SetVolume(const Voice& voice, const engine::AudioSource& source) {
  // Volume 0.5 with a scale of 0.5 gives 0.25, which is 32 of the mixer's 128 steps.
  float v = source.mute ? 0.0f : std::clamp(source.volume * voice.volumeScale, 0.0f, 1.0f);
  Mix_Volume(voice.channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlMixer::Play(const engine::AudioSource& source) {
  if (!source.clip) return;
  SourceVoices& voices = sources_[&source];
  // A source has one clip voice: playing again restarts it, while one-shots overlap.
  if (Sounding(voices.clip)) Mix_HaltChannel(voices.clip.channel);
  Mix_Chunk* chunk = ChunkOf(*source.clip);
  // The first -1 takes any free channel; a loop count of -1 repeats without end and 0 plays once.
  // If no channel is free the voice keeps channel -1, which Sounding reads as silent.
  int channel = chunk ? Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0) : -1;
  voices.clip = {channel, chunk, 1.0f};
  if (channel >= 0) SetVolume(voices.clip, source);
}

void SdlMixer::PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip, float volumeScale,
                           float pitch) {
  SourceVoices& voices = sources_[&source];
  std::erase_if(voices.oneShots, [](const Voice& v) { return !Sounding(v); });
  Mix_Chunk* chunk = ChunkOf(clip, pitch);
  int channel = chunk ? Mix_PlayChannel(-1, chunk, 0) : -1;
  if (channel < 0) return;  // every channel busy: this one is dropped, as on a phone
  Voice voice{channel, chunk, volumeScale};
  SetVolume(voice, source);
  voices.oneShots.push_back(voice);
}

void SdlMixer::Stop(const engine::AudioSource& source) {
  auto it = sources_.find(&source);
  if (it == sources_.end()) return;
  if (Sounding(it->second.clip)) Mix_HaltChannel(it->second.clip.channel);
  for (const Voice& v : it->second.oneShots)
    if (Sounding(v)) Mix_HaltChannel(v.channel);
  sources_.erase(it);
}

void SdlMixer::Pause(const engine::AudioSource& source) {
  auto it = sources_.find(&source);
  if (it == sources_.end()) return;
  if (Sounding(it->second.clip)) Mix_Pause(it->second.clip.channel);
  for (const Voice& v : it->second.oneShots)
    if (Sounding(v)) Mix_Pause(v.channel);
}

void SdlMixer::UnPause(const engine::AudioSource& source) {
  auto it = sources_.find(&source);
  if (it == sources_.end()) return;
  if (Sounding(it->second.clip)) Mix_Resume(it->second.clip.channel);
  for (const Voice& v : it->second.oneShots)
    if (Sounding(v)) Mix_Resume(v.channel);
}

void SdlMixer::Refresh(const engine::AudioSource& source) {
  auto it = sources_.find(&source);
  if (it == sources_.end()) return;
  SourceVoices& voices = it->second;
  std::erase_if(voices.oneShots, [](const Voice& v) { return !Sounding(v); });
  if (Sounding(voices.clip)) SetVolume(voices.clip, source);
  for (const Voice& v : voices.oneShots) SetVolume(v, source);
}

int SdlMixer::SoundingCount(const engine::AudioSource& source) const {
  auto it = sources_.find(&source);
  if (it == sources_.end()) return 0;
  int count = Sounding(it->second.clip) ? 1 : 0;
  for (const Voice& v : it->second.oneShots) count += Sounding(v) ? 1 : 0;
  return count;
}

}  // namespace backends

// The caller takes ownership of the mixer.
extern "C" engine::Mixer* MergedropOpenSound(std::string& error) { return backends::SdlMixer::Open(error).release(); }

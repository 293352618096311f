/*
 * Plays engine sounds through the browser's Web Audio. The C++ side keeps only numbers: BufferOf
 * uploads a clip's samples once and returns a buffer id, and each Play or PlayOneShot takes a new
 * voice id and stores it under the source's address. The page keeps the matching buffers and nodes
 * in maps, and drops a voice when it ends or is stopped. Calls on a dropped voice do nothing, so
 * ids held here may safely go stale. Where the page has no audio context, no buffer is stored and
 * plays stay silent.
 */
#include "backends/web/WebMixer.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace backends {

namespace {

// The page's side: one audio context, buffers and voices by number. A voice that has ended is
// forgotten by the page; asking after it then reads as silent.
EM_JS(void, WebAudioOpen, (), {
  const AudioContext = window.AudioContext || window.webkitAudioContext;
  const audio = (Module.mergedropAudio = { context: AudioContext ? new AudioContext() : null, buffers: new Map(), voices: new Map() });
  if (!audio.context) return;
  const resume = () => { if (audio.context.state !== 'running') audio.context.resume(); };
  for (const kind of ['pointerdown', 'keydown', 'touchend']) window.addEventListener(kind, resume, { capture: true });
});
EM_JS(void, WebAudioClose, (), {
  const audio = Module.mergedropAudio;
  if (audio && audio.context) audio.context.close();
  Module.mergedropAudio = null;
});
// HEAPF32 is indexed in floats, so the byte address is divided by 4: 4096 becomes 1024. The
// samples are copied into the page's buffer, which then no longer depends on the clip's memory. An
// empty clip stores nothing, and playing it does nothing.
EM_JS(void, WebAudioBuffer, (int id, const float* samples, int count, int rate), {
  const audio = Module.mergedropAudio;
  if (!audio.context || count <= 0) return;
  const buffer = audio.context.createBuffer(1, count, rate);
  buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
  audio.buffers.set(id, buffer);
});
// Pitch is the node's playback rate, so one buffer serves every pitch. The ended handler removes
// the voice only if the map still holds this same entry and it is not paused.
EM_JS(void, WebAudioPlay, (int voice, int bufferId, int loop, float gain, float pitch), {
  const audio = Module.mergedropAudio;
  const buffer = audio.buffers.get(bufferId);
  if (!audio.context || !buffer) return;
  const node = audio.context.createBufferSource();
  node.buffer = buffer;
  node.loop = loop !== 0;
  node.playbackRate.value = pitch;
  const level = audio.context.createGain();
  level.gain.value = gain;
  node.connect(level).connect(audio.context.destination);
  const entry = { node, level, buffer, loop: node.loop, rate: pitch, startedAt: audio.context.currentTime, offset: 0, paused: false };
  node.onended = () => { if (audio.voices.get(voice) === entry && !entry.paused) audio.voices.delete(voice); };
  audio.voices.set(voice, entry);
  node.start();
});
// A paused voice has had its node stopped already, so only its entry is removed.
EM_JS(void, WebAudioStop, (int voice), {
  const audio = Module.mergedropAudio;
  const entry = audio.voices.get(voice);
  if (!entry) return;
  audio.voices.delete(voice);
  if (!entry.paused) entry.node.stop();
});
// Buffer voices cannot pause: a pause notes where the voice was and stops it; going on starts a
// new one from there.
EM_JS(void, WebAudioPause, (int voice, int paused), {
  const audio = Module.mergedropAudio;
  const entry = audio.voices.get(voice);
  if (!entry || entry.paused === (paused !== 0)) return;
  const length = entry.buffer.duration;
  if (paused) {
    // Position in the buffer, not time elapsed: 2 seconds at rate 1.5 add 3 seconds.
    entry.offset += (audio.context.currentTime - entry.startedAt) * entry.rate;
    // A loop may have gone round several times; 3 seconds into a 2 second buffer is 1 second in.
    if (entry.loop) entry.offset %= length;
    // Set before the stop, because stopping also raises the ended event, whose handler would
    // otherwise forget the voice.
    entry.paused = true;
    entry.node.stop();
    return;
  }
  if (!entry.loop && entry.offset >= length) { audio.voices.delete(voice); return; }
  const node = audio.context.createBufferSource();
  node.buffer = entry.buffer;
  node.loop = entry.loop;
  node.playbackRate.value = entry.rate;
  node.connect(entry.level);
  entry.node = node;
  entry.paused = false;
  entry.startedAt = audio.context.currentTime;
  node.onended = () => { if (audio.voices.get(voice) === entry && !entry.paused) audio.voices.delete(voice); };
  node.start(0, entry.offset);
});
// The gain node is kept across a pause, so a level set meanwhile holds when the voice goes on.
EM_JS(void, WebAudioGain, (int voice, float gain), {
  const entry = Module.mergedropAudio.voices.get(voice);
  if (entry) entry.level.gain.value = gain;
});
// Paused voices are still in the map and count as sounding, so pruning one-shots does not lose
// them.
EM_JS(int, WebAudioSounding, (int voice), { return Module.mergedropAudio.voices.has(voice) ? 1 : 0; });

// Id 0 stands for no voice and is answered without asking the page.
bool Sounding(int voice) { return voice != 0 && WebAudioSounding(voice) != 0; }

}  // namespace

WebMixer::WebMixer() { WebAudioOpen(); }

WebMixer::~WebMixer() { WebAudioClose(); }

// Clips are known by address, and a different sample pointer at that address means an upload under
// a new id. Voices already playing keep their own reference to the old buffer.
int WebMixer::BufferOf(const engine::AudioClip& clip) {
  Buffer& b = buffers_[&clip];
  if (b.id != 0 && b.samples == clip.samples().data()) return b.id;
  b.samples = clip.samples().data();
  b.id = nextId_++;
  WebAudioBuffer(b.id, clip.samples().data(), static_cast<int>(clip.samples().size()), clip.sampleRate());
  return b.id;
}

void WebMixer::SetGain(const Voice& voice, const engine::AudioSource& source) {
  WebAudioGain(voice.id, source.mute ? 0.0f : std::clamp(source.volume * voice.volumeScale, 0.0f, 1.0f));
}

void WebMixer::Play(const engine::AudioSource& source) {
  if (!source.clip) return;
  SourceVoices& voices = sources_[&source];
  if (voices.clip.id) WebAudioStop(voices.clip.id);
  // Voices and buffers draw ids from the same counter but live in separate maps.
  voices.clip = {nextId_++, 1.0f};
  // The level goes along with the start, so a muted source is silent from its first sample.
  WebAudioPlay(voices.clip.id, BufferOf(*source.clip), source.loop ? 1 : 0,
               source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f), 1.0f);
}

void WebMixer::PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip, float volumeScale,
                           float pitch) {
  SourceVoices& voices = sources_[&source];
  std::erase_if(voices.oneShots, [](const Voice& v) { return !Sounding(v.id); });
  Voice voice{nextId_++, volumeScale};
  // Unlike the clip voice, a one-shot has its own pitch, held to at least 0.01 so that zero or a
  // negative value still plays forward to an end.
  WebAudioPlay(voice.id, BufferOf(clip), 0, source.mute ? 0.0f : std::clamp(source.volume * volumeScale, 0.0f, 1.0f),
               std::max(pitch, 0.01f));
  voices.oneShots.push_back(voice);
}

void WebMixer::Stop(const engine::AudioSource& source) {
  auto it = sources_.find(&source);
  if (it == sources_.end()) return;
  if (it->second.clip.id) WebAudioStop(it->second.clip.id);
  // Voices that have ended need no check here, as the page ignores unknown ids.
  for (const Voice& v : it->second.oneShots) WebAudioStop(v.id);
  sources_.erase(it);
}

void WebMixer::Pause(const engine::AudioSource& source) {
  auto it = sources_.find(&source);
  if (it == sources_.end()) return;
  if (it->second.clip.id) WebAudioPause(it->second.clip.id, 1);
  for (const Voice& v : it->second.oneShots) WebAudioPause(v.id, 1);
}

void WebMixer::UnPause(const engine::AudioSource& source) {
  auto it = sources_.find(&source);
  if (it == sources_.end()) return;
  if (it->second.clip.id) WebAudioPause(it->second.clip.id, 0);
  // A one-shot paused at or past its end is dropped by the page instead of restarted.
  for (const Voice& v : it->second.oneShots) WebAudioPause(v.id, 0);
}

void WebMixer::Refresh(const engine::AudioSource& source) {
  auto it = sources_.find(&source);
  if (it == sources_.end()) return;
  SourceVoices& voices = it->second;
  // Ended one-shots go first; the rest, paused ones included, take the source's present volume and
  // mute.
  std::erase_if(voices.oneShots, [](const Voice& v) { return !Sounding(v.id); });
  if (Sounding(voices.clip.id)) SetGain(voices.clip, source);
  for (const Voice& v : voices.oneShots) SetGain(v, source);
}

}  // namespace backends

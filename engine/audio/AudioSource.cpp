/*
 * Keeps the source's own playback clock beside the mixer: Play, Stop, Pause and UnPause update
 * `state_` and then tell the mixer, while LateUpdate advances the time and decides when the clip
 * has ended. One-shots go straight to the mixer and leave `state_` alone.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("{} on the disabled audio source of {} ignored", what, gameObject() ? gameObject()->name : std::string());
  return false;
}

void AudioSource::Play() {
  if (!clip || !CanPlay("Play")) return;
  state_.playing = true;
  state_.paused = false;
  state_.time = 0;
  Audio::mixer().Play(*this);
}

void AudioSource::Stop() {
  state_ = State();
  Audio::mixer().Stop(*this);
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  state_.paused = true;
  Audio::mixer().Pause(*this);
}

void AudioSource::UnPause() {
  if (!state_.paused) return;
  state_.paused = false;
  Audio::mixer().UnPause(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale, float pitch) {
  if (!oneShot) {
    Log::Warning("PlayOneShot on {} without a clip", gameObject()->name);
    return;
  }
  if (CanPlay("PlayOneShot")) Audio::mixer().PlayOneShot(*this, *oneShot, volumeScale, pitch);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
  // Refreshed even when the own clip is idle, because one-shots may still be sounding.
  Audio::mixer().Refresh(*this);
  if (!isPlaying()) return;
  float length = clip ? clip->length() : 0.0f;
  state_.time += Time::unscaledDeltaTime();
  if (state_.time < length) return;
  // The remainder carries over, so a 2 s loop at 2.1 s goes on from 0.1 s. A zero length would
  // make fmod return NaN, so playback ends instead.
  if (loop && length > 0) state_.time = std::fmod(state_.time, length);
  else state_ = State();
}

}  // namespace engine

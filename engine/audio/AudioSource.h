#pragma once
// Plays a clip of its own (music, loops) and one-shots on top, through the installed mixer.
// Sound runs on real time, as on the device: a frozen game clock does not hold it, which is
// why the game mutes sources while an advertisement shows.
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour<AudioSource> {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;  // 0..1
  // A muted source keeps playing, silently.
  bool mute = false;
  bool loop = false;
  // Plays `clip` whenever the source is enabled.
  bool playOnAwake = true;

  // Starts `clip` from the beginning. A disabled source cannot play; it warns instead.
  void Play();
  // Ends the clip and the one-shots.
  void Stop();
  void Pause();
  void UnPause();
  // `pitch` speeds the one-shot up (above 1, higher) or slows it down, for this play only.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1, float pitch = 1);

  // The source's own clip is playing (one-shots do not count).
  bool isPlaying() const { return state_.playing && !state_.paused; }
  // Seconds into the own clip.
  float time() const { return state_.time; }

  void OnEnable() override;
  // A disabled or destroyed source goes quiet.
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool CanPlay(const char* what) const;

  // Playback; a copied source starts stopped.
  struct State {
    bool playing = false;
    bool paused = false;
    float time = 0;
    State() = default;
    State(const State&) {}
    State& operator=(const State&) = default;
  };
  State state_;
};

}  // namespace engine

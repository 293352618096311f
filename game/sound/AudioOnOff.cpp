#include "game/sound/AudioOnOff.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace game {

void AudioOnOff::Awake() {
  if (!engine::ClaimInstance(Instance, this)) return;
  if (engine::GameObject* music = engine::FindObject("BgMusic")) bgMusic = music->GetComponent<engine::AudioSource>();
  LoadSettings();
}

void AudioOnOff::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void AudioOnOff::VisitReferences(engine::ReferenceMap& map) {
  map(sounds);
  map(bgMusic);
}

void AudioOnOff::LoadSettings() {
  soundOn = soundOnKey.Get();
  if (sounds) sounds->mute = !soundOn;
  musicOn = musicOnKey.Get();
  if (engine::AudioSource* music = bgMusic.Get()) music->mute = !musicOn;
}

// A source the player switched off is never touched here.

void AudioOnOff::MuteAllMusic() {
  if (soundOn && sounds) sounds->mute = true;
  if (engine::AudioSource* music = bgMusic.Get(); musicOn && music) music->mute = true;
}

void AudioOnOff::UnMuteAllMusic() {
  if (soundOn && sounds) sounds->mute = false;
  if (engine::AudioSource* music = bgMusic.Get(); musicOn && music) music->mute = false;
}

}  // namespace game

/*
 * Applies the player's stored sound and music switches to two audio sources and to the pictures on
 * their buttons. Awake records the on pictures, finds the music and loads the stored flags. From
 * then on a click flips a static flag, pushes it to picture and source, and stores it.
 * MuteAllMusic and UnMuteAllMusic silence the sources for a while without changing the flags,
 * which is how the second knows what to restore.
 */
#include "game/sound/AudioOnOff.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

// What the button shows: its target graphic, else its own picture.
engine::Image* Picture(engine::Button* button) {
  if (!button) return nullptr;
  // A null target graphic or one that isn't an Image makes the cast yield null, and the button's
  // own Image is used instead.
  if (auto* shown = dynamic_cast<engine::Image*>(button->targetGraphic)) return shown;
  return button->gameObject()->GetComponent<engine::Image>();
}

void Show(engine::Button* button, bool on, const std::shared_ptr<engine::Sprite>& onImage,
          const std::shared_ptr<engine::Sprite>& offImage) {
  if (engine::Image* picture = Picture(button)) picture->sprite = on ? onImage : offImage;
}

}  // namespace

void AudioOnOff::Awake() {
  if (!engine::ClaimInstance(Instance, this)) return;
  // Both on pictures must be taken before LoadSettings: with a stored "off" it puts the off
  // picture on the button, which would then be recorded as the on picture.
  if (engine::Image* picture = Picture(soundButton)) soundOnImage = picture->sprite;
  if (engine::Image* picture = Picture(musicButton)) musicOnImage = picture->sprite;
  if (engine::GameObject* music = engine::FindObject("BgMusic")) bgMusic = music->GetComponent<engine::AudioSource>();
  LoadSettings();
}

void AudioOnOff::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void AudioOnOff::VisitReferences(engine::ReferenceMap& map) {
  map(soundButton);
  map(musicButton);
  map(sounds);
  map(bgMusic);
}

void AudioOnOff::LoadSettings() {
  soundOn = soundOnKey.Get();
  ShowSound();
  musicOn = musicOnKey.Get();
  ShowMusic();
}

void AudioOnOff::ShowSound() {
  Show(soundButton, soundOn, soundOnImage, soundOffImage);
  if (sounds) sounds->mute = !soundOn;
}

// Without the background music only the picture and the stored value change.
void AudioOnOff::ShowMusic() {
  Show(musicButton, musicOn, musicOnImage, musicOffImage);
  if (engine::AudioSource* music = bgMusic.Get()) music->mute = !musicOn;
}

void AudioOnOff::SoundButtonClickked() {
  soundOn = !soundOn;
  ShowSound();
  soundOnKey.Set(soundOn);
}

void AudioOnOff::MusicButtonClickked() {
  musicOn = !musicOn;
  ShowMusic();
  musicOnKey.Set(musicOn);
}

// A source the player switched off is never touched here.

void AudioOnOff::MuteAllMusic() {
  // With music on and sound off, only the music is muted here, and UnMuteAllMusic skips the
  // effects source because soundOn is still false.
  if (soundOn && sounds) sounds->mute = true;
  if (engine::AudioSource* music = bgMusic.Get(); musicOn && music) music->mute = true;
}

void AudioOnOff::UnMuteAllMusic() {
  if (soundOn && sounds) sounds->mute = false;
  if (engine::AudioSource* music = bgMusic.Get(); musicOn && music) music->mute = false;
}

}  // namespace game

/*
 * Flips a music source and its button's picture together from a static flag, on an object kept
 * across scene loads. Start records the on picture, which a later click needs to put it back.
 */
#include "game/sound/AudioOnOff1.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

void AudioOnOff1::Awake() { engine::Scenes().DontDestroyOnLoad(gameObject()); }

void AudioOnOff1::Start() {
  if (!musicButton) return;
  if (auto* picture = musicButton->gameObject()->GetComponent<engine::Image>()) musicOnImage = picture->sprite;
}

void AudioOnOff1::VisitReferences(engine::ReferenceMap& map) {
  map(musicButton);
  map(bgMusic);
}

void AudioOnOff1::MusicButtonClickked() {
  musicOn = !musicOn;
  if (musicButton)
    if (auto* picture = musicButton->gameObject()->GetComponent<engine::Image>())
      picture->sprite = musicOn ? musicOnImage : musicOffImage;
  // Runs even without a button or picture, so the music still follows the flag.
  if (engine::AudioSource* music = bgMusic.Get()) music->mute = !musicOn;
}

}  // namespace game

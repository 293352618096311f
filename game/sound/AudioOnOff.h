#pragma once
// The player's sound-effect and music switches. While an ad is on screen everything the player
// left on is muted, and only that is unmuted afterwards.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/StoredKey.h"

namespace engine {
class AudioSource;
class Button;
class Sprite;
}  // namespace engine

namespace game {

class AudioOnOff : public engine::Behaviour<AudioOnOff> {
 public:
  static inline AudioOnOff* Instance = nullptr;
  static inline bool soundOn = true;
  static inline bool musicOn = true;
  // The player's switches for sound effects, music and vibration.
  static inline const StoredFlag soundOnKey{"SoundOn", true};
  static inline const StoredFlag musicOnKey{"MusicOn", true};
  static inline const StoredFlag hapticOnKey{"HapticOn", true};

  // The two switches; each one's picture shows its state.
  engine::Button* soundButton = nullptr;
  engine::Button* musicButton = nullptr;
  // The on pictures are the ones the buttons wear when the scene is built.
  std::shared_ptr<engine::Sprite> soundOnImage;
  std::shared_ptr<engine::Sprite> musicOnImage;
  std::shared_ptr<engine::Sprite> soundOffImage;
  std::shared_ptr<engine::Sprite> musicOffImage;
  // The effects source the sound switch controls.
  engine::AudioSource* sounds = nullptr;
  // The background music, found by name; it lives on across scene loads, outside this tree.
  engine::Ref<engine::AudioSource> bgMusic;

  void Awake() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Button handlers: each flips its switch, its picture, its source and its stored value.
  void SoundButtonClickked();
  void MusicButtonClickked();

  void MuteAllMusic();
  void UnMuteAllMusic();

 private:
  void LoadSettings();
  void ShowSound();
  void ShowMusic();
};

}  // namespace game

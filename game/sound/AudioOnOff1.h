#pragma once
// A music switch of its own for one run: it survives scene loads, flips the music it is given and
// stores nothing, so every start begins with the music on. (The settings' switch is AudioOnOff.)
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Button;
class Sprite;
}  // namespace engine

namespace game {

class AudioOnOff1 : public engine::Behaviour<AudioOnOff1> {
 public:
  static inline bool musicOn = true;

  engine::Button* musicButton = nullptr;
  // The picture the button wears at start.
  std::shared_ptr<engine::Sprite> musicOnImage;
  std::shared_ptr<engine::Sprite> musicOffImage;
  engine::Ref<engine::AudioSource> bgMusic;

  void Awake() override;
  void Start() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Button handler.
  void MusicButtonClickked();
};

}  // namespace game

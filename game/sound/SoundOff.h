#pragma once
// A sound switch that only remembers its state for the run and shows it; whatever plays sounds
// may read isOn.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace game {

class SoundOff : public engine::Behaviour<SoundOff> {
 public:
  static inline bool isOn = true;

  engine::Button* button = nullptr;
  // The picture the button wears at start.
  std::shared_ptr<engine::Sprite> soundOnImage;
  std::shared_ptr<engine::Sprite> soundOffImage;

  void Start() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Button handler.
  void ButtonClickked();
};

}  // namespace game

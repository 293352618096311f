#pragma once
// The vibration switch. This platform offers no vibration, so the switch hides itself; the stored
// choice still reaches the sound effects' player.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace game {

class HapticManager : public engine::Behaviour<HapticManager> {
 public:
  static inline HapticManager* Instance = nullptr;
  std::shared_ptr<engine::Sprite> hapticOnImage;
  std::shared_ptr<engine::Sprite> hapticOffImage;
  engine::Button* hapticButton = nullptr;
  bool hapticOn = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Button handler.
  void HaptiButtonClicked();

 private:
  void Show(bool on);
};

// The vibration patterns and the operations that play them.
enum class HapticType { Light = 0, Medium = 1, Heavy = 2, Success = 3, Warning = 4, Error = 5 };
const char* ToString(HapticType type);

namespace HapticManagerClass {
void TriggerHaptic(HapticType type);
void PlayHaptic(HapticType type);
}  // namespace HapticManagerClass

}  // namespace game

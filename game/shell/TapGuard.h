#pragma once
// Keeps a panel from taking taps for a moment after it shows: a panel that opens under a finger
// still tapping at the field (the failure panel at the end of a match) would otherwise press
// whatever button lands there, such as the ad of a revive. The panel still blocks the taps
// meanwhile; its buttons just do not answer them. Counts real time, so a frozen clock does not
// hold the panel shut.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class TapGuard : public engine::Behaviour<TapGuard> {
 public:
  float seconds = 0.5f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::CanvasGroup* Group();
  engine::Routine OpenAfterGuard();
};

}  // namespace game

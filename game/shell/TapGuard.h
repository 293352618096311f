#pragma once
// Keeps a panel from taking taps for a moment after it shows: a panel that opens under a finger
// still tapping at the field (the failure panel at the end of a match) would otherwise press
// whatever button lands there, such as the ad of a revive. The guard sits on a clear sheet over
// the panel, which catches every tap meanwhile and then lets them through; the buttons under it
// keep their usual look, as greyed ones would read as broken. Counts real time, so a frozen
// clock does not hold the panel shut.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

namespace game {

class TapGuard : public engine::Behaviour<TapGuard> {
 public:
  float seconds = 0.5f;

  void OnEnable() override;

 private:
  void CatchTaps(bool catching);
  engine::Routine LetTapsThroughAfterGuard();
};

}  // namespace game

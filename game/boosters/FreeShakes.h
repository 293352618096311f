#pragma once
// Grants boosters into the wallet for controls of the scene (gifts, rewards).
#include "engine/core/Component.h"

namespace game {

class FreeShakes : public engine::Behaviour<FreeShakes> {
 public:
  void AddShakes(int shakes);
  void AddRevives(int revives);
  // The same count of shakes, revives and hammers.
  void AddShakesRevives(int count);
};

}  // namespace game

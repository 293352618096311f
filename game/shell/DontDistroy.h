#pragma once
// Keeps its object alive across scene loads.
#include "engine/core/Component.h"

namespace game {

class DontDistroy : public engine::Behaviour<DontDistroy> {
 public:
  void Start() override;
};

}  // namespace game

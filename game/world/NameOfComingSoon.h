#pragma once
// Names a placeholder area in the scene's area-name text, as an area's own manager names a real one.
#include <string>

#include "engine/core/Component.h"

namespace game {

class NameOfComingSoon : public engine::Behaviour<NameOfComingSoon> {
 public:
  std::string areaLocalizedString;

  void Start() override;
};

}  // namespace game

#pragma once
// Starts the analytics SDK when its scene starts. The platform's tracking prompt, where there is
// one, changes only what the SDK may track, never whether it starts.
#include "engine/core/Component.h"

namespace game {

class AnalyticsStart : public engine::Behaviour<AnalyticsStart> {
 public:
  void Start() override;
};

}  // namespace game

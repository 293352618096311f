#pragma once
// While enabled, its post effects apply to the cameras that have an enabled PostProcessLayer,
// blended in by `weight`. Which effects the frame gets is the backend's look.
#include "engine/core/Component.h"

namespace engine {

class PostProcessVolume : public Behaviour<PostProcessVolume> {
 public:
  float weight = 1;  // 0..1
};

}  // namespace engine

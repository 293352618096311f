#pragma once
// On a camera's object: while enabled, that camera's frame goes through the post effects of the
// enabled volumes. Backends read it; it has no behaviour of its own.
#include "engine/core/Component.h"

namespace engine {

class PostProcessLayer : public Behaviour<PostProcessLayer> {};

}  // namespace engine

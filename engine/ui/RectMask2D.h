#pragma once
// Cuts the drawing and the touches of everything below its object to its object's rectangle
// (the viewport of a scroll view).
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Behaviour<RectMask2D> {};

}  // namespace engine

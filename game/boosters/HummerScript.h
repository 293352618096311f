#pragma once
// On the hammer graphic: the end of its strike animation starts the strike on the chosen piece.
#include "engine/animation/AnimationTarget.h"
#include "engine/core/Component.h"

namespace game {

class HummerScript : public engine::Behaviour<HummerScript>, public engine::AnimationTarget {
 public:
  HummerScript() { ExposeAnimationEvent("OnAnimationEnd", &HummerScript::OnAnimationEnd); }

  void OnAnimationEnd();
};

}  // namespace game

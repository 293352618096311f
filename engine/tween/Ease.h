#pragma once
// Named easing curves: the shape of a tween's progress from 0 to 1.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
};

// The default curve of a tween that sets none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// "OutBack", "InOutSine", ...: the enumerator's own spelling.
std::optional<Ease> EaseFromName(std::string_view name);

// Eased progress for t in [0, 1]. Exactly 0 at t <= 0 and exactly 1 at t >= 1, so a finished
// tween lands on its end value; Back and Elastic overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace engine

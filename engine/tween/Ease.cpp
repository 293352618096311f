/*
 * Finds easing curves by name and computes their value at a given progress. Evaluate answers for
 * both ends itself and passes only what lies between them to Curve, which picks the matching
 * tweeny function and runs it through Run. The name table and the switch in Curve are separate
 * lists, so a new enumerator needs a row in one and a case in the other. Nothing here keeps state
 * between calls.
 */
#include "engine/tween/Ease.h"

#include <easing.h>

#include <array>
#include <utility>

namespace engine {

namespace {

// One row for Linear and three for each of ten families make 31. Keep the size in step with the
// rows: extra rows do not compile, while a size too large leaves pairs of an empty name and
// Ease::Linear, which a lookup of "" would then match.
constexpr std::array<std::pair<std::string_view, Ease>, 31> kEaseNames{{
    {"Linear", Ease::Linear},
    {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
    {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
    {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
    {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
}};

// tweeny's curves map [start, end]; run over [0, 1] they give the normalised curve.
template <class Curve>
float Run(const Curve& curve, float t) {
  return curve.run(t, 0.0f, 1.0f);
}

// Expects t strictly between 0 and 1, as Evaluate ensures. At t = 0.5, for example, InQuad gives
// 0.25 and OutQuad 0.75.
float Curve(Ease ease, float t) {
  using E = tweeny::easing;
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // curve missing here.
  switch (ease) {
    case Ease::Linear: return Run(E::linear, t);
    case Ease::InQuad: return Run(E::quadraticIn, t);
    case Ease::OutQuad: return Run(E::quadraticOut, t);
    case Ease::InOutQuad: return Run(E::quadraticInOut, t);
    case Ease::InCubic: return Run(E::cubicIn, t);
    case Ease::OutCubic: return Run(E::cubicOut, t);
    case Ease::InOutCubic: return Run(E::cubicInOut, t);
    case Ease::InQuart: return Run(E::quarticIn, t);
    case Ease::OutQuart: return Run(E::quarticOut, t);
    case Ease::InOutQuart: return Run(E::quarticInOut, t);
    case Ease::InQuint: return Run(E::quinticIn, t);
    case Ease::OutQuint: return Run(E::quinticOut, t);
    case Ease::InOutQuint: return Run(E::quinticInOut, t);
    case Ease::InSine: return Run(E::sinusoidalIn, t);
    case Ease::OutSine: return Run(E::sinusoidalOut, t);
    case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
    case Ease::InExpo: return Run(E::exponentialIn, t);
    case Ease::OutExpo: return Run(E::exponentialOut, t);
    case Ease::InOutExpo: return Run(E::exponentialInOut, t);
    case Ease::InCirc: return Run(E::circularIn, t);
    case Ease::OutCirc: return Run(E::circularOut, t);
    case Ease::InOutCirc: return Run(E::circularInOut, t);
    case Ease::InBack: return Run(E::backIn, t);
    case Ease::OutBack: return Run(E::backOut, t);
    case Ease::InOutBack: return Run(E::backInOut, t);
    case Ease::InBounce: return Run(E::bounceIn, t);
    case Ease::OutBounce: return Run(E::bounceOut, t);
    case Ease::InOutBounce: return Run(E::bounceInOut, t);
    case Ease::InElastic: return Run(E::elasticIn, t);
    case Ease::OutElastic: return Run(E::elasticOut, t);
    case Ease::InOutElastic: return Run(E::elasticInOut, t);
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer; progress is
  // then linear.
  return t;
}

}  // namespace

// Compares whole names with case, so "OutQuad" is found and "outquad" gives nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& [text, ease] : kEaseNames)
    if (text == name) return ease;
  return std::nullopt;
}

float Evaluate(Ease ease, float t) {
  // Penner's Expo curves miss their end points by 2^-10; pin them so a tween ends where it should.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return Curve(ease, t);
}

}  // namespace engine

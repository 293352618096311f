/*
 * Builds tweens from a getter, a setter and an end value, and moves them forward. The value
 * factories wrap the callbacks in a driver: Capture reads the start, and Apply writes the value
 * for an eased fraction and a count of increments. The driver goes into a core, which Register
 * adds to tweens_. Killing only sets a flag on a core; Update advances the list and is the one
 * place that takes entries out, after its loop.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/quaternion_exponential.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace {

// float, vectors and colours (as Vec4): straight interpolation.
template <class T>
class LerpDriver final : public detail::ValueDriver {
 public:
  LerpDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  void Capture() override { start_ = getter_(); }
  void Apply(float eased, long long increments) override {
    // Each increment moves both ends on by one whole tween: from 2 to 5 with 2 increments the step
    // is 6, so this pass runs from 8 to 11.
    const T step = (end_ - start_) * static_cast<float>(increments);
    // mix is exact at both ends, so a finished tween holds the end value itself.
    setter_(glm::mix(start_ + step, end_ + step, eased));
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
};

class SlerpDriver final : public detail::ValueDriver {
 public:
  SlerpDriver(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  void Capture() override { start_ = getter_(); }
  void Apply(float eased, long long increments) override {
    Quat from = start_;
    Quat to = end_;
    if (increments > 0) {
      // The rotation that carries start_ to end_, applied from the left: turn * start_ is end_.
      Quat turn = end_ * glm::inverse(start_);
      if (turn.w < 0) turn = -turn;  // the short way, like the tween itself
      // The power repeats the turn: for 90 degrees and 2 increments, done is 180 degrees, so this
      // pass covers 180 to 270 degrees from the start.
      const Quat done = glm::pow(turn, static_cast<float>(increments));
      from = done * start_;
      to = done * end_;
    }
    // The ends bypass slerp, so its rounding can't leave a finished tween beside its end value.
    if (eased == 0.0f)
      setter_(from);
    else if (eased == 1.0f)
      setter_(to);
    else
      setter_(glm::slerp(from, to, eased));
  }

 private:
  std::function<Quat()> getter_;
  std::function<void(Quat)> setter_;
  Quat start_ = kIdentityRotation;
  Quat end_;
};

// Straight lines through a list of offsets from the start position; the last offset is zero.
class ShakeDriver final : public detail::ValueDriver {
 public:
  ShakeDriver(std::function<Vec3()> getter, std::function<void(Vec3)> setter, std::vector<Vec3> offsets,
              bool snapping)
      : getter_(std::move(getter)), setter_(std::move(setter)), offsets_(std::move(offsets)), snapping_(snapping) {}

  void Capture() override { start_ = getter_(); }
  // The increments are ignored: each pass shakes around the same start_.
  void Apply(float eased, long long) override {
    if (eased <= 0.0f || eased >= 1.0f) {
      setter_(start_);
      return;
    }
    // With 10 offsets, 0.25 gives 2.5: segment 2, halfway from offsets_[1] to offsets_[2].
    const float scaled = eased * static_cast<float>(offsets_.size());
    // Keeps the index on the last offset whatever the product rounds to; ShakeOffsets returns at
    // least two entries, so size() - 1 can't wrap.
    const size_t segment = std::min(static_cast<size_t>(scaled), offsets_.size() - 1);
    const Vec3 from = segment == 0 ? Vec3(0.0f) : offsets_[segment - 1];
    const Vec3 position = start_ + glm::mix(from, offsets_[segment], scaled - static_cast<float>(segment));
    // Snapping rounds the whole position, not the offset, so a fractional start is rounded too.
    setter_(snapping_ ? glm::round(position) : position);
  }

 private:
  std::function<Vec3()> getter_;
  std::function<void(Vec3)> setter_;
  std::vector<Vec3> offsets_;
  bool snapping_;
  Vec3 start_{0.0f};
};

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(Vec4 v) { return {v.r, v.g, v.b, v.a}; }

// Picks the driver at compile time. A Color runs as a Vec4 between two converting wrappers, so
// LerpDriver can mix it like a vector.
template <class T>
std::unique_ptr<detail::ValueDriver> MakeDriver(std::function<T()> getter, std::function<void(T)> setter, T end) {
  if constexpr (std::is_same_v<T, Quat>) {
    return std::make_unique<SlerpDriver>(std::move(getter), std::move(setter), end);
  } else if constexpr (std::is_same_v<T, Color>) {
    return std::make_unique<LerpDriver<Vec4>>([get = std::move(getter)] { return ToVec4(get()); },
                                              [set = std::move(setter)](Vec4 v) { set(ToColor(v)); }, ToVec4(end));
  } else {
    return std::make_unique<LerpDriver<T>>(std::move(getter), std::move(setter), end);
  }
}

// The jolts of a shake: each one reverses the last, strayed by up to `randomness` degrees, in
// the plane of the game (z stays put).
std::vector<Vec3> ShakeOffsets(const ShakeSettings& settings, Rng* random) {
  float randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
  // The draws below dereference random whenever randomness is above 0, so a null source must bring
  // it down to 0.
  if (randomness > 0 && !random) {
    Log::Warning("A random shake needs a random source; it shakes along one line instead");
    randomness = 0;
  }
  // The fraction is cut off: 10 jolts a second for 0.55 seconds give 5. The minimum of 2 leaves
  // one jolt and the closing zero even for a zero duration.
  const int count = std::max(2, static_cast<int>(static_cast<float>(settings.vibrato) * settings.duration));
  std::vector<Vec3> offsets;
  offsets.reserve(static_cast<size_t>(count));
  float angle = randomness > 0 ? random->Range(0.0f, 360.0f) : 0.0f;
  for (int i = 0; i < count - 1; ++i) {
    if (i > 0) angle += 180.0f + (randomness > 0 ? random->Range(-randomness, randomness) : 0.0f);
    // With a count of 10 the first jolt has full strength and the last, at i = 8, has 0.2 of it.
    const float fade = settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
    const float radians = glm::radians(angle);
    offsets.emplace_back(std::cos(radians) * settings.strength * fade, std::sin(radians) * settings.strength * fade,
                         0.0f);
  }
  // Leads the last segment back to the start position, so the shake ends without a jump.
  offsets.emplace_back(0.0f);
  return offsets;
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

template <class Core>
std::shared_ptr<Core> TweenManager::Register(std::shared_ptr<Core> core) {
  // The list shares ownership, so a tween goes on running after its creator drops the handle.
  tweens_.push_back(core);
  return core;
}

template <TweenValue T>
Tween TweenManager::To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
  return Tween(Register(detail::MakeCore<detail::TweenCore>(
      duration, MakeDriver<T>(std::move(getter), std::move(setter), endValue), kDefaultEase)));
}

// The template's body is in this file, so other files can link only to the types instantiated
// here: one for each type TweenValue admits.
template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenManager::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween TweenManager::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tween TweenManager::To<Quat>(std::function<Quat()>, std::function<void(Quat)>, Quat, float);

Tween TweenManager::ToEulerAngles(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 endDegrees,
                                  float duration, RotateMode mode) {
  // As a quaternion, an end of 450 degrees is the same as 90. The other mode lerps the angles
  // themselves and converts at each step, which keeps the whole turns.
  if (mode == RotateMode::Fast) return To<Quat>(std::move(getter), std::move(setter), EulerDegrees(endDegrees), duration);
  return To<Vec3>([get = std::move(getter)] { return ToEulerDegrees(get()); },
                  [set = std::move(setter)](Vec3 degrees) { set(EulerDegrees(degrees)); }, endDegrees, duration);
}

Tween TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                          const ShakeSettings& settings, Rng* random) {
  auto driver = std::make_unique<ShakeDriver>(std::move(getter), std::move(setter), ShakeOffsets(settings, random),
                                              settings.snapping);
  return Tween(Register(detail::MakeCore<detail::TweenCore>(settings.duration, std::move(driver), Ease::Linear)));
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback, bool unscaledTime) {
  // There is no value to write, hence no driver; the whole wait lies in delay.
  auto core = Register(detail::MakeCore<detail::TweenCore>(0.0f, nullptr, Ease::Linear));
  core->delay = std::max(seconds, 0.0f);
  core->unscaledTime = unscaledTime;
  core->onComplete = std::move(callback);
  return Tween(core);
}

Sequence TweenManager::NewSequence() { return Sequence(Register(detail::MakeCore<detail::SequenceCore>())); }

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // By index and up to the count at the start: callbacks may add tweens, which wait for the next frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy rather than a reference, because a callback that adds a tween may reallocate the
    // list.
    const std::shared_ptr<detail::TweenCore> tween = tweens_[i];  // alive through its own callbacks
    // Checked at each tween's turn, since an earlier callback in this loop may have killed, nested
    // or paused it.
    if (tween->killed || tween->nested || !tween->playing) continue;
    tween->Advance(tween->unscaledTime ? unscaledDeltaTime : deltaTime);
  }
  std::erase_if(tweens_, [](const auto& tween) { return tween->killed || tween->nested; });
}

void TweenManager::KillTarget(const void* target) {
  if (!target) return;
  // Only flags are set, so a callback may call this while Update is walking the list. A sequence
  // with another target can still hold tweens of this one, hence the else branch.
  for (const auto& tween : tweens_) {
    if (tween->target == target)
      tween->killed = true;
    else
      tween->KillNestedOfTarget(target);
  }
}

// Killed and nested entries stay listed until the next Update, so they are filtered here; paused
// ones count.
int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& tween) { return !tween->killed && !tween->nested; }));
}

}  // namespace engine

/*
 * Animates the danger line and its countdown bar from the game-over timer. Each LateUpdate asks
 * TimeLeft for the remaining share and either restores the resting look through Calm or derives
 * colour, pulse and bar width from it. Start must record the resting colour and scales first,
 * because Calm writes them back.
 */
#include "game/match/DangerWarning.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "game/match/GameoverManager.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.2831853f;
// Pulses a second, at the start of the timer and at its end.
constexpr float kCalmPulse = 2.0f;
constexpr float kUrgentPulse = 6.0f;
}  // namespace

void DangerWarning::Start() {
  if (line) {
    calmColour_ = line->color;
    calmScale_ = line->transform()->localScale();
  }
  if (countdown) countdownScale_ = countdown->transform()->localScale();
  Calm();
}

void DangerWarning::VisitReferences(engine::ReferenceMap& map) {
  map(line);
  map(countdown);
}

float DangerWarning::TimeLeft() const {
  // Only the timer's own fields: asking whether a piece is above the line would shorten it.
  if (!detection || detection->isGameover || !detection->timerOn || detection->duration <= 0) return -1;
  // A timer at 1 of 4 seconds gives 0.75; a timer past the duration gives 0.
  return std::clamp(1.0f - detection->timer / detection->duration, 0.0f, 1.0f);
}

void DangerWarning::LateUpdate() {
  float left = TimeLeft();
  // Only the -1 counts as resting; 0 still shows the warning at full urgency.
  if (left < 0) {
    Calm();
    return;
  }
  float urgency = 1 - left;
  // Phase is summed frame by frame so that a changing rate causes no jump. With half the time left
  // the rate is 4 pulses a second.
  phase_ += engine::Time::deltaTime() * (kCalmPulse + (kUrgentPulse - kCalmPulse) * urgency);
  float pulse = 0.5f + 0.5f * std::sin(kTwoPi * phase_);
  if (line) {
    float heat = 0.55f + 0.45f * urgency;
    engine::Color warm = engine::Lerp(calmColour_, hot, heat);
    // The cap makes the line fully opaque at full urgency, whatever the pulse.
    warm.a = std::min(1.0f, 0.75f + 0.25f * pulse + 0.25f * urgency);
    line->color = warm;
    // Only the height pulses, between 2 and 3.5 times the resting one.
    line->transform()->SetLocalScale(engine::Vec3(calmScale_.x, calmScale_.y * (2.0f + 1.5f * pulse), calmScale_.z));
  }
  if (countdown) {
    countdown->gameObject()->SetActive(true);
    countdown->transform()->SetLocalScale(engine::Vec3(countdownScale_.x * left, countdownScale_.y, countdownScale_.z));
    countdown->color = engine::Lerp(engine::Color::Hex(0xffb020), hot, urgency);
  }
}

void DangerWarning::Calm() {
  phase_ = 0;
  if (line) {
    line->color = calmColour_;
    line->transform()->SetLocalScale(calmScale_);
  }
  if (countdown) countdown->gameObject()->SetActive(false);
}

}  // namespace game

/*
 * Keeps one target moment and compares it with the local clock, both on loading and from a routine
 * that polls while the timer runs. A target found passed there raises the event, then is replaced
 * and saved. Reading the remaining time can also replace the target, but silently, so the checks
 * that announce must run before the display is refreshed.
 */
#include "game/tasks/WeeklyTimer.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"

namespace game {

void WeeklyTimer::Awake() { engine::ClaimInstance(Instance, this); }

void WeeklyTimer::Start() {
  if (Instance != this) return;
  LoadTimerData();
  if (autoStart) StartTimer();
  UpdateDisplay();
}

void WeeklyTimer::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void WeeklyTimer::VisitReferences(engine::ReferenceMap& map) { map(timerText); }

engine::LocalTicks WeeklyTimer::Now() { return engine::Runtime::Current().services().clock().Now(); }

void WeeklyTimer::LoadTimerData() {
  if (!TargetTimeKey.Has()) {
    CalculateNextMidnightTarget();
    return;
  }
  const std::string stored = TargetTimeKey.Get();
  engine::LocalTicks ticks = 0;
  // Parsing stops at the first character that is not a digit, so the end is compared too;
  // otherwise "123abc" would pass as 123.
  const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), ticks);
  // A value that is no moment of the calendar is ignored like one that is no number: the next
  // start sets the coming midnight.
  if (ec != std::errc() || end != stored.data() + stored.size() || !engine::IsValidTicks(ticks)) {
    engine::Log::Warning("{}: '{}' is not a tick count of a date; the next midnight replaces it", TargetTimeKey.key, stored);
    return;
  }
  targetTime = ticks;
  if (Now() >= targetTime) TimerCompleted();
}

void WeeklyTimer::CalculateNextMidnightTarget() {
  // At 22:15 this gives 00:00 of the next day; at exactly midnight it gives the following one, a
  // full day away.
  targetTime = engine::StartOfDay(Now()) + engine::kTicksPerDay;
  SaveTimerData();
}

void WeeklyTimer::SaveTimerData() {
  TargetTimeKey.Set(std::to_string(targetTime));
  engine::Prefs().Save();
}

void WeeklyTimer::TimerCompleted() {
  OnTimerComplete.Raise();
  CalculateNextMidnightTarget();
}

void WeeklyTimer::StartTimer() {
  if (isTimerRunning) return;
  // Must precede the check below, where a target of 0 would count as passed and raise the event.
  if (targetTime == 0) CalculateNextMidnightTarget();
  if (Now() >= targetTime) TimerCompleted();
  timerCoroutine = StartRoutine(TimerCoroutine());
  isTimerRunning = true;
}

void WeeklyTimer::StopTimer() {
  if (!isTimerRunning) return;
  StopRoutine(timerCoroutine);
  isTimerRunning = false;
}

engine::Routine WeeklyTimer::TimerCoroutine() {
  for (;;) {
    lastCheckTime = Now();
    // Checked before UpdateDisplay, whose GetRemainingTime would move a passed target on without
    // raising the event. The wait only sets the pace; the clock decides.
    if (lastCheckTime >= targetTime) TimerCompleted();
    UpdateDisplay();
    co_await engine::Wait(1.0);
  }
}

engine::LocalTicks WeeklyTimer::GetRemainingTime() {
  if (targetTime <= Now()) CalculateNextMidnightTarget();
  engine::LocalTicks remaining = targetTime - Now();
  if (remaining >= engine::kTicksPerDay) {
    CalculateNextMidnightTarget();
    remaining = targetTime - Now();
  }
  return remaining;
}

std::string WeeklyTimer::GetFormattedTime() {
  const engine::LocalTicks remaining = GetRemainingTime();
  // Whole seconds, rounded down: 9900 gives "2H 45M" (165 minutes, 45 past the hour), and less
  // than one second left gives "0M 0S".
  const long long seconds = remaining / engine::kTicksPerSecond;
  if (remaining <= 0) return "00:00:00";
  if (seconds >= 86'400) return fmt::format("{}D {}H", seconds / 86'400, seconds / 3600 % 24);
  if (seconds >= 3600) return fmt::format("{}H {}M", seconds / 3600, seconds / 60 % 60);
  return fmt::format("{}M {}S", seconds / 60, seconds % 60);
}

void WeeklyTimer::UpdateDisplay() {
  if (timerText) timerText->text = GetFormattedTime();
}

}  // namespace game

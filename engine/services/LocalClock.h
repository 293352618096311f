#pragma once
// The local date and time of the device: the system clock read in the system's time zone (TZ
// respected), or a clock set to a given moment that then runs on with real time, so scripts and
// tests can stand just before a midnight and cross it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local moment as the number of 100-nanosecond intervals since 00:00:00 on 1 January of year 1
// (proleptic Gregorian calendar).
using LocalTicks = std::int64_t;
inline constexpr LocalTicks kTicksPerSecond = 10'000'000;
inline constexpr LocalTicks kTicksPerDay = 86'400 * kTicksPerSecond;

struct CivilTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Empty unless the fields name a real moment from year 1 to 9999.
std::optional<LocalTicks> ToTicks(const CivilTime& time);
// For ticks from year 1 to 9999 (see IsValidTicks).
CivilTime ToCivil(LocalTicks ticks);
bool IsValidTicks(LocalTicks ticks);
// Midnight at the start of the day of `ticks`.
LocalTicks StartOfDay(LocalTicks ticks);
// "YYYY-MM-DDTHH:MM:SS"; empty unless it is exactly that and names a real moment.
std::optional<LocalTicks> ParseLocalTime(std::string_view text);
std::string FormatLocalTime(LocalTicks ticks);

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalTicks Now() const = 0;
  // Real seconds the last frame took.
  virtual void Advance(float realSeconds) { (void)realSeconds; }
};

class SystemLocalClock : public LocalClock {
 public:
  LocalTicks Now() const override;
};

class SetLocalClock : public LocalClock {
 public:
  explicit SetLocalClock(LocalTicks start) : now_(start) {}
  LocalTicks Now() const override { return now_; }
  void Advance(float realSeconds) override;

 private:
  LocalTicks now_;
  // Real time not yet whole ticks, so many short frames add up exactly.
  double pendingSeconds_ = 0;
};

}  // namespace engine

/*
 * Converts between local calendar times and ticks counted from 0001-01-01, with no time zone
 * attached. ToTicks checks its fields, and both parsing and the system clock go through it;
 * ToCivil is the way back and checks nothing, so ticks of unknown origin need IsValidTicks first.
 * Of the two clocks, one reads the system's time and the other is moved on by the seconds given to
 * Advance.
 */
#include "engine/services/LocalClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Days from 0001-01-01 to the Unix epoch.
constexpr std::int64_t kEpochDays = 719'162;

// sys_days counts from 1970-01-01 and is negative before it; the offset makes 0001-01-01 day 0.
std::int64_t DaysFromYearOne(const year_month_day& date) {
  return std::chrono::sys_days(date).time_since_epoch().count() + kEpochDays;
}

const LocalTicks kFirstTick = 0;
// The end of 9999-12-31.
const LocalTicks kLastTick = (DaysFromYearOne(year(9999) / 12 / 31) + 1) * kTicksPerDay - 1;

}  // namespace

std::optional<LocalTicks> ToTicks(const CivilTime& t) {
  if (t.year < 1 || t.year > 9999) return std::nullopt;
  const year_month_day date{year(t.year), month(static_cast<unsigned>(t.month)), day(static_cast<unsigned>(t.day))};
  // The range tests are needed beside ok(): month and day hold only small values reliably, so
  // month 257 could wrap to 1 and pass.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || !date.ok()) return std::nullopt;
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) return std::nullopt;
  const std::int64_t seconds = (t.hour * 60 + t.minute) * 60 + t.second;
  return DaysFromYearOne(date) * kTicksPerDay + seconds * kTicksPerSecond;
}

bool IsValidTicks(LocalTicks ticks) { return ticks >= kFirstTick && ticks <= kLastTick; }

// Ticks below a whole second are dropped. Second 3661 of a day gives 1 hour, 1 minute and 1
// second.
CivilTime ToCivil(LocalTicks ticks) {
  const std::int64_t dayCount = ticks / kTicksPerDay;
  const std::int64_t seconds = (ticks % kTicksPerDay) / kTicksPerSecond;
  const year_month_day date{std::chrono::sys_days(days(dayCount - kEpochDays))};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(seconds / 3600),
          static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)};
}

LocalTicks StartOfDay(LocalTicks ticks) { return ticks - ticks % kTicksPerDay; }

std::optional<LocalTicks> ParseLocalTime(std::string_view text) {
  // Exactly YYYY-MM-DDTHH:MM:SS, digits where digits belong.
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  // Equal lengths keep every index below inside the text.
  if (text.size() != kShape.size()) return std::nullopt;
  for (size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
  }
  auto number = [&](size_t at, size_t length) {
    int v = 0;
    for (size_t i = at; i < at + length; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  // The shape alone lets "2024-02-30T10:00:00" through; ToTicks refuses it because that day does
  // not exist.
  return ToTicks({number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)});
}

std::string FormatLocalTime(LocalTicks ticks) {
  const CivilTime t = ToCivil(ticks);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

LocalTicks SystemLocalClock::Now() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r reads the zone from TZ or the system's setting.
  tzset();
  localtime_r(&seconds, &local);
  // tm counts years from 1900 and months from 0. A leap second can read 60, which ToTicks would
  // refuse, so it is held at 59.
  const std::optional<LocalTicks> whole =
      ToTicks({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)});
  const auto sub = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() % 1'000'000'000;
  // The fraction is in nanoseconds, 100 to a tick.
  return whole.value_or(0) + (sub < 0 ? 0 : sub / 100);
}

void SetLocalClock::Advance(float realSeconds) {
  // Zero, negative and non-finite steps are ignored, so the clock never runs backwards here.
  if (!std::isfinite(realSeconds) || realSeconds <= 0) return;
  pendingSeconds_ += realSeconds;
  // The cast cuts off part of a tick, which stays pending: 2.5 ticks move the clock by 2 and carry
  // 0.5 into the next call, so short frames add up without drift.
  const auto whole = static_cast<LocalTicks>(pendingSeconds_ * kTicksPerSecond);
  now_ += whole;
  pendingSeconds_ -= static_cast<double>(whole) / kTicksPerSecond;
}

}  // namespace engine

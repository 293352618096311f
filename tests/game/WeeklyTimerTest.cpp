/*
 * Tests a countdown to the next local midnight that keeps its target in prefs and raises an event
 * when the target passes, together with the clock and the time parsing it rests on. A timer test
 * sets prefs and clock first and then calls Start, because the timer reads both as it starts.
 * Frames carry the clock forward, and the journal records each completion with the label's text at
 * that moment, which shows the order of the two. The last tests use the clock functions without a
 * scene.
 */
#include "game/tasks/WeeklyTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/LocalClock.h"
#include "engine/ui/Text.h"
#include "tests/game/ScratchPrefs.h"

namespace game {
namespace {

// For real moments only, since the optional is dereferenced; strings meant to fail go to
// ParseLocalTime directly.
engine::LocalTicks At(const char* moment) { return *engine::ParseLocalTime(moment); }

// A timer with its label in a scene of its own, under a clock the test sets; the journal holds
// each completion together with what the label showed at that moment.
class WeeklyTimerTest : public ::testing::Test {
 protected:
  WeeklyTimerTest() {
    engine::Log::SetConsoleEnabled(false);
    runtime.SetPrefs(scratchPrefs.Open());
  }
  ~WeeklyTimerTest() override {
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  // Replaces the whole clock, also under a running timer, which is how a test makes the time jump.
  void SetClock(const char* moment) { runtime.services().SetClock(std::make_unique<engine::SetLocalClock>(At(moment))); }
  void Start(bool autoStart = true) {
    runtime.scenes().Register(1, "Timer", [this, autoStart](engine::Scene& s) {
      timer = s.CreateObject("WeeklyTimer")->AddComponent<WeeklyTimer>();
      timer->autoStart = autoStart;
      label = s.CreateObject("TimeLeft")->AddComponent<engine::Text>();
      // A text the timer does not produce, so a journal entry of "unset" proves that the
      // completion came before the label was written.
      label->text = "unset";
      timer->timerText = label;
    });
    runtime.scenes().LoadScene(1);
    // A frame of no time, so the timer starts at the moment the clock was set to.
    runtime.RunFrame(0);
  }
  // Runs whole frames only: 1.5 s become 90 frames.
  void RunSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) runtime.RunFrame(kFrame);
  }
  std::string Stored() { return runtime.prefs().GetString(WeeklyTimer::TargetTimeKey.key, "absent"); }

  static constexpr float kFrame = 1.0f / 60.0f;
  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  WeeklyTimer* timer = nullptr;
  engine::Text* label = nullptr;
  std::vector<std::string> completions;
  // Subscribed as the fixture is built, so completions during Start are caught. The event is
  // static and outlives the fixture; declared last, the subscription is destroyed before the
  // vector it writes to.
  engine::Subscription journal =
      WeeklyTimer::OnTimerComplete.Subscribe([this] { completions.push_back(label ? label->text : "no label"); });
};

TEST_F(WeeklyTimerTest, FirstStartStoresTheComingMidnightAndCompletesNothing) {
  SetClock("2024-03-10T21:15:00");
  Start();
  EXPECT_EQ(Stored(), std::to_string(At("2024-03-11T00:00:00")));
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(label->text, "2H 45M");
  EXPECT_TRUE(timer->isTimerRunning);
}

TEST_F(WeeklyTimerTest, TargetPassedDaysAgoCompletesOnceBeforeTheLabelIsFirstShown) {
  runtime.prefs().SetString(WeeklyTimer::TargetTimeKey.key, std::to_string(At("2024-03-07T00:00:00")));
  SetClock("2024-03-10T08:00:00");
  Start();
  RunSeconds(3);
  // Four midnights, from the 7th to the 10th, have come since the stored target was set, yet there
  // is a single completion.
  EXPECT_EQ(completions, std::vector<std::string>{"unset"});
  EXPECT_EQ(Stored(), std::to_string(At("2024-03-11T00:00:00")));
}

TEST_F(WeeklyTimerTest, CrossingMidnightWhileRunningCompletesAtTheFirstCheckAfterIt) {
  SetClock("2024-03-10T23:59:58");
  Start();
  EXPECT_EQ(label->text, "0M 2S");
  // This brings the clock to 23:59:59.5, still short of midnight; the next 2 s take it to
  // 00:00:01.5.
  RunSeconds(1.5f);
  EXPECT_TRUE(completions.empty());
  RunSeconds(2.0f);
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(Stored(), std::to_string(At("2024-03-12T00:00:00")));
  EXPECT_EQ(label->text, "23H 59M");
}

TEST_F(WeeklyTimerTest, StoppedTimerLeavesTheLabelAndCatchesUpWhenStartedAgain) {
  SetClock("2024-03-10T23:59:58");
  Start();
  timer->StopTimer();
  RunSeconds(4);
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(label->text, "0M 2S");
  // The clock ran on to 00:00:02 while the timer was stopped. No frame follows, so the completion
  // has to happen inside this call.
  timer->StartTimer();
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(WeeklyTimerTest, TheLabelShowsTheLargestTwoUnits) {
  struct Case {
    const char* now;
    const char* shown;
  };
  for (const Case& c : {Case{"2024-03-10T23:58:30", "1M 30S"}, Case{"2024-03-10T21:15:00", "2H 45M"},
                        Case{"2024-03-10T23:59:59", "0M 1S"}}) {
    SetClock(c.now);
    timer = nullptr;
    runtime.scenes().UnloadAll();
    // Removes the target stored by the previous case, so each case begins as a first start.
    runtime.prefs().DeleteAll();
    Start();
    EXPECT_EQ(label->text, c.shown) << c.now;
  }
}

TEST_F(WeeklyTimerTest, ExactlyAtMidnightWithTheNextMidnightAsTargetShowsOneDay) {
  runtime.prefs().SetString(WeeklyTimer::TargetTimeKey.key, std::to_string(At("2024-03-11T00:00:00")));
  SetClock("2024-03-10T00:00:00");
  Start(false);
  timer->timerText = label;
  // A full 24 hours count as a day and not as 24H 0M. The target is still ahead, so it is neither
  // moved nor completed.
  EXPECT_EQ(timer->GetFormattedTime(), "1D 0H");
  EXPECT_TRUE(completions.empty());
}

TEST_F(WeeklyTimerTest, ClockSetBackTwoDaysMovesTheTargetToTheComingMidnightWithoutCompleting) {
  SetClock("2024-03-10T10:00:00");
  Start();
  SetClock("2024-03-08T10:00:00");
  // The old target, the 11th, would now be 62 hours away, more than the one day a countdown can
  // last. Asking for the text is enough to move it, as no frame has run before the stored value is
  // checked.
  EXPECT_EQ(timer->GetFormattedTime(), "14H 0M");
  EXPECT_EQ(Stored(), std::to_string(At("2024-03-09T00:00:00")));
  RunSeconds(2);
  EXPECT_TRUE(completions.empty());
}

TEST_F(WeeklyTimerTest, StoredValueThatIsNoDateIsReplacedByTheComingMidnight) {
  // In turn: no digits, digits with a tail, a negative number, one too large for 64 bits, and the
  // largest signed 64-bit value, which does parse as a number.
  for (const std::string bad : {"soon", "12abc", "-5", "99999999999999999999", "9223372036854775807"}) {
    runtime.scenes().UnloadAll();
    runtime.prefs().SetString(WeeklyTimer::TargetTimeKey.key, bad);
    SetClock("2024-03-10T12:00:00");
    Start();
    EXPECT_EQ(Stored(), std::to_string(At("2024-03-11T00:00:00"))) << bad;
    EXPECT_TRUE(completions.empty()) << bad;
  }
}

TEST(LocalClockTest, ReadsOnlyRealMomentsOfTheExactShape) {
  // Ticks count from the first day of year 1, so 0 is a valid result and differs from the empty
  // optional of a failed parse.
  EXPECT_EQ(engine::ParseLocalTime("0001-01-01T00:00:00"), 0);
  // 2024-01-01 is day 738885 of the calendar.
  EXPECT_EQ(engine::ParseLocalTime("2024-01-01T00:00:01"), 738'885 * engine::kTicksPerDay + engine::kTicksPerSecond);
  EXPECT_TRUE(engine::ParseLocalTime("2024-02-29T23:59:59"));
  // Each string breaks one rule: day, month, hour, minute, separator, padding, year, and nothing
  // after the seconds.
  for (const char* bad : {"2023-02-29T10:00:00", "2024-13-01T10:00:00", "2024-01-01T24:00:00", "2024-01-01T10:60:00",
                          "2024-01-01 10:00:00", "2024-1-01T10:00:00", "0000-01-01T00:00:00", "2024-01-01T10:00:00Z"})
    EXPECT_FALSE(engine::ParseLocalTime(bad)) << bad;
  EXPECT_EQ(engine::FormatLocalTime(At("1999-12-31T23:59:59")), "1999-12-31T23:59:59");
}

TEST(LocalClockTest, SetClockRunsOnWithRealTime) {
  engine::SetLocalClock clock(At("2024-03-10T23:59:59"));
  // Sixty steps of a sixtieth must add up to the full second, here across the change of day.
  for (int i = 0; i < 60; ++i) clock.Advance(1.0f / 60.0f);
  EXPECT_EQ(engine::FormatLocalTime(clock.Now()), "2024-03-11T00:00:00");
}

TEST(LocalClockTest, SystemClockFollowsTheTimeZone) {
  const char* old = std::getenv("TZ");
  // Copied, because the pointer from getenv may not survive the setenv calls below.
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC0", 1);
  const engine::LocalTicks utc = engine::SystemLocalClock().Now();
  // POSIX counts this offset westwards, so -5 means five hours ahead of UTC.
  setenv("TZ", "XXX-5", 1);
  const engine::LocalTicks east = engine::SystemLocalClock().Now();
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  // Makes the C library take up the restored zone for whatever runs next.
  tzset();
  // The two readings are taken at slightly different moments. The added minute keeps a difference
  // just under five hours from being cut down to 4, and is too small to make it 6.
  const engine::LocalTicks hours = (east - utc + engine::kTicksPerSecond * 60) / (3600 * engine::kTicksPerSecond);
  EXPECT_EQ(hours, 5);
}

}  // namespace
}  // namespace game

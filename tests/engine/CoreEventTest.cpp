/*
 * Checks events and the trace that records them. The first tests cover who is called when handlers
 * come and go, also in the middle of a raise. The trace tests then raise named events, log and
 * load scenes with a trace file open, close it and compare the JSON lines exactly. The last one
 * does without a file and compares a running digest with a hash of the expected text. Frame
 * numbers and times in the expected lines follow from the frames run before.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Trace.h"
#include "tests/engine/CoreFixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Mood { Calm, Angry };
const char* ToString(Mood m) { return m == Mood::Calm ? "Calm" : "Angry"; }
// Has no ToString, so the trace writes its number: Plain::B appears as 5, while Mood::Angry
// appears by name.
enum class Plain { A, B = 5 };

TEST(EventTest, HandlersRunInSubscriptionOrderAndOnlyWhileSubscribed) {
  Event<int> e;
  e.Raise(1);  // nobody listens: nothing happens
  std::vector<std::string> calls;
  auto note = [&](const char* who) { return [&calls, who](int v) { calls.push_back(fmt::format("{}{}", who, v)); }; };
  Subscription a = e.Subscribe(note("a"));
  Subscription b = e.Subscribe(note("b"));
  {
    Subscription scoped = e.Subscribe(note("scoped"));
    EXPECT_EQ(e.subscriberCount(), 3);
    e.Raise(2);
  }
  // The move hands the subscription over without ending it, so b's handler still hears 3 and 4.
  Subscription moved = std::move(b);
  Subscription copied = moved;  // a copy starts empty, as in a copied component
  EXPECT_FALSE(copied.active());
  e.Raise(3);
  a.Reset();
  e.Raise(4);
  // Raise 2 reaches three handlers, 3 the two left after the scope ends, and 4 only b, since a was
  // reset.
  EXPECT_THAT(calls, ElementsAre("a2", "b2", "scoped2", "a3", "b3", "b4"));
  EXPECT_EQ(e.subscriberCount(), 1);
}

TEST(EventTest, ChangesDuringARaiseDoNotDisturbIt) {
  Event<> e;
  std::vector<std::string> calls;
  // Declared ahead of the handlers, because these capture them by reference and change them while
  // the event is being raised.
  Subscription first, second, third, late;
  first = e.Subscribe([&] {
    calls.push_back("first");
    third.Reset();  // removed before its turn: not called
    // The check keeps the second raise from subscribing again. A handler added during a raise is
    // first called by the next one.
    if (!late.active()) late = e.Subscribe([&] { calls.push_back("late"); });
  });
  second = e.Subscribe([&] {
    calls.push_back("second");
    second.Reset();  // removes itself while it runs
  });
  third = e.Subscribe([&] { calls.push_back("third"); });
  e.Raise();
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  calls.clear();
  e.Raise();
  EXPECT_THAT(calls, ElementsAre("first", "late"));
}

TEST(EventTest, ASubscriptionMayOutliveItsEvent) {
  Subscription s;
  {
    Event<> e;
    s = e.Subscribe([] {});
  }
  // The event is already gone here, so Reset has to cope without it.
  s.Reset();
  EXPECT_FALSE(s.active());
}

class TraceTest : public CoreTest {
 protected:
  // The process id and the test's name keep runs side by side from writing to the same file.
  TraceTest()
      : path_(std::filesystem::temp_directory_path() /
              ("mergedrop-core-trace-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl")) {}
  // This body runs before the base class destroys the runtime, so the trace is closed while its
  // run still exists, and only then is the file removed.
  ~TraceTest() override {
    Trace::Close();
    std::filesystem::remove(path_);
  }

  void Open() { ASSERT_TRUE(Trace::Open(path_.string())); }
  // Closes first so that the file is complete when read; closing a trace that is already closed
  // does no harm. Each line must parse as JSON by itself.
  std::vector<std::string> CloseAndRead() {
    Trace::Close();
    std::vector<std::string> lines;
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) {
      EXPECT_TRUE(nlohmann::json::accept(line)) << line;
      lines.push_back(line);
    }
    return lines;
  }

  std::filesystem::path path_;
};

TEST_F(TraceTest, NamedEventsLogLinesAndLoadsAreWrittenAsJsonLines) {
  Probe* piece = MakeProbe("Piece");
  GameObject* board = Make("Board");
  Event<Mood, Plain, Vec2, Vec3, Probe*, GameObject*, std::string, int, float, bool> everything{"Test.onEverything"};
  Event<Probe*, GameObject*> nothing{"Test.onNothing"};
  // An event without a name leaves no line in the trace, as the expected output shows.
  Event<int> unnamed;
  Open();
  // Twelve frames of 1/60 give the time 0.2 in each expected line.
  Frames(12);
  everything.Raise(Mood::Angry, Plain::B, Vec2(1, 2.5f), Vec3(0, -1, 3), piece, board, "say \"hi\"\n", 42, 0.25f, true);
  nothing.Raise(nullptr, nullptr);
  unnamed.Raise(7);
  Log::Warning("low on {}", "coins");
  runtime.scenes().LoadScene("Other");
  EXPECT_THAT(CloseAndRead(),
              ElementsAre(R"({"frame": 12, "time": 0.2, "kind": "event", "name": "Test.onEverything", "args": ["Angry", 5, [1, 2.5], [0, -1, 3], "Piece", "Board", "say \"hi\"\n", 42, 0.25, true]})",
                          R"({"frame": 12, "time": 0.2, "kind": "event", "name": "Test.onNothing", "args": [null, null]})",
                          R"({"frame": 12, "time": 0.2, "kind": "log", "level": "warning", "text": "low on coins"})",
                          R"({"frame": 12, "time": 0.2, "kind": "scene", "name": "Other", "index": 1})"));
}

TEST_F(TraceTest, NumbersThatJsonCannotHoldBecomeNull) {
  Event<float, float, float, double> numbers{"Test.onNumbers"};
  Open();
  Frames(1);
  // NaN of either sign and infinity have no JSON form and become null; 1e7 is written as 1e+07,
  // which is valid JSON.
  numbers.Raise(std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                -std::numeric_limits<float>::infinity(), 1e7);
  EXPECT_THAT(CloseAndRead(),
              ElementsAre(R"({"frame": 1, "time": 0.0166667, "kind": "event", "name": "Test.onNumbers", "args": [null, null, null, 1e+07]})"));
}

TEST_F(TraceTest, NothingIsWrittenOnceClosedAndABadPathIsReported) {
  Event<int> e{"Test.onValue"};
  Open();
  Trace::Close();
  EXPECT_FALSE(Trace::IsOpen());
  e.Raise(1);
  Log::Info("after close");
  EXPECT_THAT(CloseAndRead(), IsEmpty());

  // Has to exist before the failing Open, so that it catches the message.
  LogCapture log;
  EXPECT_FALSE(Trace::Open("/nonexistent-dir/trace.jsonl"));
  EXPECT_TRUE(log.Contains("cannot write trace file /nonexistent-dir/trace.jsonl"));
}

TEST_F(TraceTest, TheDigestHashesTheGamesLinesWithOrWithoutAFileAndNotWhatTheRunPutOut) {
  Event<int> e{"Test.onValue"};
  TraceFile& trace = runtime.trace();
  // A digest alone makes the trace count as open, with no file behind it.
  trace.StartDigest();
  EXPECT_TRUE(Trace::IsOpen());
  // Three frames of 1/60 give the 0.05 in the text hashed at the end.
  Frames(3);
  e.Raise(1);
  runtime.scenes().LoadScene("Other");
  // Taken before the log line, sound and vibration, so the comparison after them shows that they
  // leave it unchanged.
  std::uint64_t unfiled = trace.digest();
  // Taking a section starts a new one: the event and the scene load count as 2 lines, and the next
  // take finds 0.
  TraceFile::Section section = trace.TakeSection();
  EXPECT_EQ(section.lines, 2);
  EXPECT_EQ(trace.TakeSection().lines, 0);
  // Log lines, sounds and vibrations reach the file only: a window plays them differently.
  Log::Warning("a window says this");
  Trace::OutputEvent("sound", {TraceArg("drop")});
  runtime.services().haptics().Play("tap");
  EXPECT_EQ(trace.digest(), unfiled);
  EXPECT_EQ(trace.TakeSection().lines, 0);
  // The same lines hash the same way: the digest is of the text a file would hold.
  EXPECT_EQ(HashText(R"({"frame": 3, "time": 0.05, "kind": "event", "name": "Test.onValue", "args": [1]})"
                     "\n"
                     R"({"frame": 3, "time": 0.05, "kind": "scene", "name": "Other", "index": 1})"
                     "\n"),
            unfiled);
}

}  // namespace
}  // namespace engine

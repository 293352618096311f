/*
 * Checks sequences written as coroutines: when they start, on which frame a wait resumes, and what
 * stops them. A sequence is started through a component, runs at once up to its first wait, and is
 * then resumed by the runtime as frames pass. The journal records each step, often with the frame
 * number attached, so that order and timing are checked together. Handles report whether a
 * sequence still runs, and the runtime's count shows that no sequence is left behind.
 */
#include <gtest/gtest.h>

#include "tests/engine/CoreFixture.h"

namespace engine {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::StartsWith;

// Adds the current frame number: a begin noted before any frame has run reads "r.begin@0".
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

// The name is taken by value because a coroutine keeps its parameters in its frame. A reference to
// a temporary string would dangle once the first wait returns to the caller.
Routine Around(Journal* j, std::string name, WaitAwaiter wait) {
  j->push_back(At(name + ".begin"));
  co_await wait;
  j->push_back(At(name + ".end"));
}

// Notes when its frame is freed, so a test sees a stopped sequence really let go of it.
struct Freed {
  Journal* j;
  std::string what;
  // Runs when the sequence finishes, and also when its frame is destroyed while it is suspended,
  // since that destroys the locals alive at that point.
  ~Freed() { j->push_back(what); }
};

Routine Inner(Journal* j, WaitAwaiter wait) {
  Freed freed{j, "inner.freed"};
  j->push_back(At("inner.begin"));
  co_await wait;
  j->push_back(At("inner.end"));
}

Routine Outer(Journal* j, WaitAwaiter innerWait) {
  Freed freed{j, "outer.freed"};
  j->push_back(At("outer.begin"));
  // The nested sequence's locals are gone before this one goes on, so "inner.freed" is noted ahead
  // of "outer.between".
  co_await Inner(j, innerWait);
  j->push_back(At("outer.between"));
  co_await Inner(j, Wait(0));
  j->push_back(At("outer.end"));
}

class RoutineTest : public CoreTest {
 protected:
  // The journal since the last call, without the probe's own callbacks.
  Journal TakeSteps() {
    // Filters by the prefix "P.", so it suits only tests whose probe is named P.
    Journal steps;
    for (auto& line : Take())
      if (!line.starts_with("P.")) steps.push_back(line);
    return steps;
  }
};

TEST_F(RoutineTest, RunsSynchronouslyUpToItsFirstWait) {
  Probe* p = MakeProbe("P");
  Take();
  RoutineHandle h = p->StartRoutine(Around(&journal, "r", Wait(1)));
  EXPECT_THAT(Take(), ElementsAre("r.begin@0"));
  EXPECT_TRUE(h.running());
}

struct WaitCase {
  const char* name;
  WaitAwaiter wait;
  unsigned long long resumesOnFrame;  // started during the Update of frame 1
};

class WaitResumes : public CoreTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitResumes, OnTheFirstFrameByWhichItsTimeHasPassed) {
  const WaitCase& c = GetParam();
  Probe* p = MakeProbe("P");
  p->hooks["Update"] = [&](Probe& self) {
    // The frame check keeps Update from starting another sequence on each of the 40 frames.
    if (Time::frameCount() == 1) self.StartRoutine(Around(&journal, "r", c.wait));
  };
  Frames(40);
  EXPECT_THAT(journal, Contains("r.end@" + std::to_string(c.resumesOnFrame)));
}

// The fixture's frames come to 1/60 second each. A start in frame 1 with Wait(0.1) needs 6 frames
// and resumes in frame 7; Wait(0.5) needs 30 and resumes in 31. Wait(0) still costs one frame,
// while EndOfFrame resumes within the frame it was issued in.
INSTANTIATE_TEST_SUITE_P(Waits, WaitResumes,
                         ::testing::Values(WaitCase{"WaitZero", Wait(0), 2}, WaitCase{"NextFrame", NextFrame(), 2},
                                           WaitCase{"EndOfFrame", EndOfFrame(), 1},
                                           WaitCase{"WaitTenth", Wait(0.1), 7},
                                           WaitCase{"WaitHalf", Wait(0.5), 31},
                                           WaitCase{"WaitRealtimeHalf", WaitRealtime(0.5), 31}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealtimeWaits) {
  Probe* p = MakeProbe("P");
  Time::SetTimeScale(0);
  RoutineHandle game = p->StartRoutine(Around(&journal, "game", Wait(0.1)));
  RoutineHandle real = p->StartRoutine(Around(&journal, "real", WaitRealtime(0.1)));
  // Thirty frames are half a second of real time, well past the 0.1 asked for, while game time has
  // not moved at all.
  Frames(30);
  EXPECT_TRUE(game.running());
  EXPECT_FALSE(real.running());
  EXPECT_EQ(Time::time(), 0.0);

  Time::SetTimeScale(1);
  // Five frames give about 0.083 seconds of game time, short of 0.1. The sixth completes the wait.
  Frames(5);
  EXPECT_TRUE(game.running());
  Frames(1);
  EXPECT_FALSE(game.running());
}

TEST_F(RoutineTest, EndOfFrameWaitsRunAfterDrawingAndBeforeDestruction) {
  Probe* p = MakeProbe("P");
  p->noteUpdates = true;
  runtime.SetDrawHook([&] { journal.push_back("draw"); });
  p->hooks["Update"] = [&](Probe& self) {
    // The destruction is asked for first, yet the object lives to the end of the frame, so it can
    // still start a sequence and see it finish.
    Destroy(self.gameObject());
    self.StartRoutine(Around(&journal, "r", EndOfFrame()));
  };
  Take();
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("P.Start", "P.Update", "r.begin@1", "P.LateUpdate", "draw", "r.end@1",
                                  "P.OnDisable", "P.OnDestroy"));
}

Routine EveryEndOfFrame(Journal* j) {
  for (;;) {
    co_await EndOfFrame();
    j->push_back(At("tick"));
  }
}

// Each new wait is issued during the end-of-frame pass itself. If that pass also resumed waits
// added while it runs, this endless sequence would never let it finish.
TEST_F(RoutineTest, AnEndOfFrameWaitIssuedAtTheEndOfAFrameResumesAtTheNextOne) {
  Probe* p = MakeProbe("P");
  p->StartRoutine(EveryEndOfFrame(&journal));
  Frames(3);
  EXPECT_THAT(TakeSteps(), ElementsAre("tick@1", "tick@2", "tick@3"));
}

TEST_F(RoutineTest, HandlesReportRunningUntilTheSequenceFinishesOrIsStopped) {
  Probe* p = MakeProbe("P");
  RoutineHandle finishes = p->StartRoutine(Around(&journal, "a", Wait(0)));
  RoutineHandle stopped = p->StartRoutine(Around(&journal, "b", Wait(0)));
  // Copies of a handle stand for the same sequence, so stopping it through one shows in the other.
  RoutineHandle copy = stopped;
  EXPECT_TRUE(finishes && stopped && copy);
  p->StopRoutine(stopped);
  EXPECT_FALSE(stopped.running());
  EXPECT_FALSE(copy.running());
  Frames(1);
  EXPECT_FALSE(finishes.running());

  RoutineHandle all1 = p->StartRoutine(Around(&journal, "c", Wait(1)));
  RoutineHandle all2 = p->StartRoutine(Around(&journal, "d", Wait(1)));
  p->StopAllRoutines();
  EXPECT_FALSE(all1.running() || all2.running());
  // Wait(1) takes 60 frames, so 70 are enough for "c.end" and "d.end" to appear if either sequence
  // had survived.
  Frames(70);
  EXPECT_THAT(journal, ElementsAre("P.Awake", "P.OnEnable", "a.begin@0", "b.begin@0", "P.Start", "a.end@1",
                                   "c.begin@1", "d.begin@1"));
  EXPECT_EQ(runtime.routines().count(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectGivesAnEmptyHandleAndAWarning) {
  Probe* p = MakeProbe("P");
  p->gameObject()->SetActive(false);
  LogCapture log;
  // Calling the coroutine only creates it. Its body waits for StartRoutine to run it, so a refused
  // start leaves not even the "r.begin" entry.
  RoutineHandle h = p->StartRoutine(Around(&journal, "r", Wait(0)));
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(log.Contains("sequence not started: P is inactive"));
  p->gameObject()->SetActive(true);
  Frames(2);
  EXPECT_THAT(journal, Not(Contains(StartsWith("r."))));
}

struct StopCase {
  const char* name;
  std::function<void(Probe&)> act;
  bool keepsRunning;
};

class OwnerChange : public CoreTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(OwnerChange, StopsTheSequencesOfTheObjectThatWentAway) {
  Probe* parent = MakeProbe("Parent");
  Probe* p = MakeProbe("P", parent->gameObject());
  RoutineHandle h = p->StartRoutine(Around(&journal, "r", Wait(0.1)));
  Frames(1);
  GetParam().act(*p);  // may free p
  // Destruction is carried out at the end of a frame, so this second one is needed before the two
  // destroy cases take effect. The handle can still be asked after its owner is gone.
  Frames(1);
  EXPECT_EQ(h.running(), GetParam().keepsRunning);
  // Coming back does not resume a stopped sequence.
  parent->gameObject()->SetActive(true);
  // In the case that destroys the object there is no child left to switch on.
  if (parent->gameObject()->childCount() > 0) parent->gameObject()->child(0)->SetActive(true);
  Frames(10);
  // Started at frame 0 with a wait of 0.1, the sequence ends at frame 6 if it was left alone.
  // Twelve frames have run by now, so a missing entry means it was stopped.
  EXPECT_EQ(::testing::Value(journal, Contains("r.end@6")), GetParam().keepsRunning);
}

// Disabling a component is the one change that leaves its sequences running: they depend on the
// object being active and the component existing, not on the enabled flag.
INSTANTIATE_TEST_SUITE_P(
    Changes, OwnerChange,
    ::testing::Values(StopCase{"Deactivated", [](Probe& p) { p.gameObject()->SetActive(false); }, false},
                      StopCase{"ParentDeactivated", [](Probe& p) { p.gameObject()->parent()->SetActive(false); }, false},
                      StopCase{"ObjectDestroyed", [](Probe& p) { Destroy(p.gameObject()); }, false},
                      StopCase{"ComponentDestroyed", [](Probe& p) { Destroy(&p); }, false},
                      StopCase{"ComponentDisabled", [](Probe& p) { p.SetEnabled(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

Routine Removes(Journal* j, Probe* self, bool destroy) {
  j->push_back("before");
  if (destroy) Destroy(self->gameObject());
  else self->gameObject()->SetActive(false);
  // Still reached after the removal, because a coroutine may be destroyed only while it is
  // suspended. The stop therefore has to wait until the step ends.
  j->push_back("rest of the step");
  co_await NextFrame();
  j->push_back("after the wait");
}

TEST_F(RoutineTest, ASequenceThatRemovesItsOwnObjectFinishesTheStepAndStops) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroy" : "deactivate");
    Probe* p = MakeProbe("P");
    bool started = false;
    p->hooks["Update"] = [&](Probe& self) {
      // Starts the sequence once, whatever the number of updates.
      if (!std::exchange(started, true)) self.StartRoutine(Removes(&journal, &self, destroy));
    };
    Take();
    Frames(3);
    if (destroy) {
      EXPECT_THAT(Take(), ElementsAre("P.Start", "before", "rest of the step", "P.OnDisable", "P.OnDestroy"));
    } else {
      // Deactivation calls OnDisable at once, in the middle of the step, whereas destruction above
      // waits for the end of the frame.
      EXPECT_THAT(Take(), ElementsAre("P.Start", "before", "P.OnDisable", "rest of the step"));
    }
    EXPECT_EQ(runtime.routines().count(), 0);
  }
}

TEST_F(RoutineTest, NestedSequencesRunAsStepsOfTheirCaller) {
  Probe* p = MakeProbe("P");
  RoutineHandle h = p->StartRoutine(Outer(&journal, Wait(0)));
  Frames(3);
  // Each Wait(0) costs one frame. When the first inner sequence ends in frame 1, the caller goes
  // on and begins the second in that same step, which then ends in frame 2.
  EXPECT_THAT(TakeSteps(), ElementsAre("outer.begin@0", "inner.begin@0", "inner.end@1", "inner.freed", "outer.between@1",
                                  "inner.begin@1", "inner.end@2", "inner.freed", "outer.end@2", "outer.freed"));
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, ANestedSequenceThatNeverWaitsContinuesItsCallerAtOnce) {
  Probe* p = MakeProbe("P");
  Take();
  // The lambdas capture nothing and take the journal as a parameter. Captures would live in the
  // lambda object and not in the coroutine's frame.
  auto quick = [](Journal* j) -> Routine {
    j->push_back("quick");
    co_return;
  };
  auto caller = [](Journal* j, Routine (*q)(Journal*)) -> Routine {
    co_await q(j);
    j->push_back(At("caller"));
    co_await q(j);
  };
  // The plus sign turns the lambda into a plain function pointer, which is the parameter type that
  // caller expects.
  RoutineHandle h = p->StartRoutine(caller(&journal, +quick));
  EXPECT_THAT(Take(), ElementsAre("quick", "caller@0", "quick"));
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, StoppingTheCallerFreesTheNestedSequenceItWaitsOn) {
  Probe* p = MakeProbe("P");
  RoutineHandle h = p->StartRoutine(Outer(&journal, Wait(10)));
  Frames(2);
  p->StopRoutine(h);
  // The frames are freed inside StopRoutine, without another frame running, and the nested one
  // goes before its caller.
  EXPECT_THAT(TakeSteps(), ElementsAre("outer.begin@0", "inner.begin@0", "inner.freed", "outer.freed"));
  Frames(2);
  EXPECT_EQ(runtime.routines().count(), 0);
}

// Takes a pointer to the handle because the handle exists only once StartRoutine has returned. The
// first wait makes sure it has been assigned before it is read.
Routine StopsItself(Journal* j, Probe* self, RoutineHandle* mine) {
  co_await NextFrame();
  self->StopRoutine(*mine);
  j->push_back("still in the step");
  co_await NextFrame();
  j->push_back("never");
}

TEST_F(RoutineTest, ASequenceThatStopsItselfFinishesTheStepAndLeavesOthersRunning) {
  Probe* p = MakeProbe("P");
  RoutineHandle self;
  self = p->StartRoutine(StopsItself(&journal, p, &self));
  RoutineHandle other = p->StartRoutine(Around(&journal, "other", Wait(1)));
  Frames(3);
  // The step in progress runs on to its next wait, but "never" must not appear.
  EXPECT_THAT(TakeSteps(), ElementsAre("other.begin@0", "still in the step"));
  EXPECT_TRUE(other.running());
  EXPECT_EQ(runtime.routines().count(), 1);
}

}  // namespace
}  // namespace engine

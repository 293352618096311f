/*
 * Checks how frame time turns into fixed steps and game time, how long input edges last, and that
 * a seed repeats its random numbers. The clock tests count steps through a probe's FixedUpdate
 * hook: they set up the clock, run frames of a chosen length and compare the count. Time left over
 * in the clock carries from one count to the next within a test.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/engine/CoreFixture.h"

namespace engine {
namespace {

class ClockTest : public CoreTest {
 protected:
  ClockTest() {
    Probe* counter = MakeProbe("Counter");
    counter->hooks["FixedUpdate"] = [this](Probe&) {
      ++steps;
      EXPECT_TRUE(runtime.clock().inFixedStep());
      // During a fixed step the game reads the step's length as its delta time, not the frame's.
      EXPECT_EQ(Time::deltaTime(), runtime.clock().fixedDeltaTime);
    };
    Frames(1, 0);  // Start, without moving the clock
  }

  int StepsOver(int frames, float seconds) {
    steps = 0;
    Frames(frames, seconds);
    return steps;
  }

  int steps = 0;
};

struct StepCase {
  const char* name;
  float frameSeconds;
  float fixedDeltaTime;
  int frames;
  int steps;
};

class FixedSteps : public ClockTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedSteps, ComeFromTheAccumulatedFrameTime) {
  const StepCase& c = GetParam();
  runtime.clock().fixedDeltaTime = c.fixedDeltaTime;
  EXPECT_EQ(StepsOver(c.frames, c.frameSeconds), c.steps);
}

// Sixty frames of 1/60 make 1 second, or 50 steps of 0.02. Four frames of 0.05 hold 2.5 steps each
// and still reach 10, so the half step is carried over. A frame of 0.25 would hold 12 steps and
// meets the cap. One second at 0.1 gives 3 steps rather than 10, because the frame time itself is
// cut first.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedSteps,
    ::testing::Values(StepCase{"SixtyHertzFramesFiftyHertzSteps", 1.0f / 60, 0.02f, 60, 50},
                      StepCase{"OneStepAFrame", 1.0f / 60, 1.0f / 60, 60, 60},
                      StepCase{"SlowFramesCarryTheRemainder", 0.05f, 0.02f, 4, 10},
                      StepCase{"ALongFrameIsCappedInSteps", 0.25f, 0.02f, 1, Runtime::kMaxFixedStepsPerFrame},
                      StepCase{"AVeryLongFrameIsCutFirst", 1.0f, 0.1f, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTest, ACappedFrameDropsItsBacklog) {
  EXPECT_EQ(StepsOver(1, 0.25f), Runtime::kMaxFixedStepsPerFrame);
  // Had the backlog been kept, this short frame would run more than its own single step.
  EXPECT_EQ(StepsOver(1, 0.02f), 1);
}

TEST_F(ClockTest, TheFixedStepMayChangeWhileRunning) {
  // Thirty frames are half a second: 25 steps of 0.02, then 50 of 0.01.
  EXPECT_EQ(StepsOver(30, kFrame), 25);
  runtime.clock().fixedDeltaTime = 0.01f;
  EXPECT_EQ(StepsOver(30, kFrame), 50);
}

TEST_F(ClockTest, TimeScaleScalesGameTimeAndStepsButNotRealTime) {
  Time::SetTimeScale(0);
  EXPECT_EQ(StepsOver(60, kFrame), 0);
  EXPECT_EQ(Time::time(), 0.0);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kFrame);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-5);
  // Sixty frames here plus the zero-length one from the fixture's constructor.
  EXPECT_EQ(Time::frameCount(), 61u);

  Time::SetTimeScale(0.5f);
  // One real second at half scale is 0.5 of game time, or 25 steps of 0.02.
  EXPECT_EQ(StepsOver(60, kFrame), 25);
  EXPECT_NEAR(Time::time(), 0.5, 1e-5);
  EXPECT_NEAR(runtime.clock().fixedTime(), 0.5, 1e-5);
}

using InputTest = CoreTest;

TEST_F(InputTest, EdgesLastOneFrameAndHeldStateLastsUntilRelease) {
  struct Seen {
    bool down, held, up, keyPressed, keyHeld;
    Vec2 at;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  Probe* reader = MakeProbe("Reader");
  reader->hooks["Update"] = [&](Probe&) {
    InputState& in = Input();
    seen.push_back({in.pointerDown(), in.pointerHeld(), in.pointerUp(), in.KeyPressed("Space"), in.KeyHeld("Space"),
                    in.pointerPosition()});
  };
  Frames(1);
  // Drops what the reader saw in the idle first frame, so that each later row matches one scripted
  // frame.
  seen.clear();

  Input().PointerDown({10, 20});
  Input().KeyDown("Space");
  Frames(1);
  Input().PointerMove({30, 40});
  Input().KeyDown("Space");  // a held key repeating is no new press
  Frames(1);
  Input().PointerUp({50, 60});
  Input().KeyUp("Space");
  Frames(1);
  Input().PointerDown({1, 2});  // a tap inside one frame
  Input().PointerUp({1, 2});
  Frames(1);
  EXPECT_EQ(seen, (std::vector<Seen>{{true, true, false, true, true, {10, 20}},
                                     {false, true, false, false, true, {30, 40}},
                                     {false, false, true, false, false, {50, 60}},
                                     {true, false, true, false, false, {1, 2}}}));
}

TEST(RngTest, ASeedRepeatsTheSequenceAndRangesKeepTheirBounds) {
  Rng a(42), b(42);
  std::set<int> ints;
  for (int i = 0; i < 200; ++i) {
    int v = a.Range(3, 6);
    EXPECT_EQ(v, b.Range(3, 6));
    ints.insert(v);
    float f = a.Range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  // The upper bound of an integer range is left out: Range(3, 6) gives 3, 4 and 5.
  EXPECT_EQ(ints, (std::set<int>{3, 4, 5}));
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
  EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);

  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.value(), b.value());
  // A new runtime becomes the current one, so Random() below reads this one's source.
  Runtime seeded(7);
  EXPECT_EQ(Random().value(), Rng(7).value()) << "the runtime's source is seeded from its constructor";
}

}  // namespace
}  // namespace engine

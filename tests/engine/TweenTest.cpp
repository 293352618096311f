/*
 * Checks easing curves, single tweens, sequences and the shortcuts on scene objects against values
 * worked out by hand. Most tests create tweens on a manager, advance it in fixed frames and then
 * look at the animated variable, the callbacks and the number of active tweens. The default step
 * of 0.125 has an exact binary form, so the sums of time are exact and events fall on known
 * frames. The last fixture drives the tweens through a whole Runtime instead, so object
 * destruction and the shared random source take part.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"

namespace engine {
namespace {

TEST(EaseTest, CurvesHitTheirKnownPoints) {
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.5f), 0.5f);
  // OutQuad is 1 - (1 - t)^2, so halfway in time gives 1 - 0.25 = 0.75. Later tests rely on this
  // number to recognise the default curve.
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.6f), 1.09f);  // the overshoot that makes a pop-up pop
  // InBack first pulls back below the start, so setters must cope with values outside the range
  // from start to end.
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
  // The first arc is 7.5625 t^2, and 7.5625 is 2.75 squared, so it reaches 1 at this t.
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f);  // first touch-down
}

TEST(EaseTest, EveryNamedCurveStartsAtZeroAndEndsAtOne) {
  for (const char* name : {"Linear", "InQuad", "OutQuad", "InOutQuad", "InOutCubic", "OutQuart", "InQuint",
                           "InSine", "OutSine", "InOutSine", "InExpo", "OutExpo", "InOutExpo", "OutCirc",
                           "InBack", "OutBack", "InOutBack", "InBounce", "OutBounce", "InOutBounce",
                           "InElastic", "OutElastic", "InOutElastic"}) {
    SCOPED_TRACE(name);
    const std::optional<Ease> ease = EaseFromName(name);
    ASSERT_TRUE(ease.has_value());
    // Exact comparison on purpose: the usual exponential formula gives 2^-10 at 0, so such curves
    // need their ends pinned or the value would jump.
    EXPECT_EQ(Evaluate(*ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(*ease, 1.0f), 1.0f);
  }
  // Names are matched with their case.
  EXPECT_FALSE(EaseFromName("outback").has_value());
  EXPECT_FALSE(EaseFromName("").has_value());
}

class TweenTest : public ::testing::Test {
 protected:
  // Whole frames of `step` seconds on both clocks.
  void Run(float seconds, float step = 0.125f) {
    // The small margin stops rounding from adding a frame when the step has no exact binary form,
    // such as 1/60. With the default step, Run(0.5f) is four frames.
    for (float t = 0; t < seconds - 1e-6f; t += step) {
      tweens.Update(step, step);
      // The clock moves after Update, so a callback that reads it sees the time at which its frame
      // began.
      now += step;
    }
  }
  Tween FloatTo(float& value, float end, float duration) {
    // Both functions hold a reference to the caller's variable, which must outlive every later Run
    // that can still reach the tween.
    return tweens.To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
  }

  Runtime runtime;  // hears the tweens' log lines
  TweenManager tweens;
  float now = 0;
};

TEST_F(TweenTest, DefaultCurveIsOutQuadAndTheEndValueIsExact) {
  float value = 0.1f;
  Tween tween = FloatTo(value, 0.3f, 1.0f);
  Run(0.5f);
  // OutQuad gives 0.75 at half time, applied to the distance 0.3 - 0.1 = 0.2.
  EXPECT_FLOAT_EQ(value, 0.1f + 0.2f * 0.75f);
  Run(0.5f);
  // Not a float-tolerant check: adding the distance to the start could miss by a rounding step, so
  // the last frame has to land on the end value itself.
  EXPECT_EQ(value, 0.3f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, EaseByNameAndUnknownNameKeepsTheCurve) {
  float a = 0, b = 0;
  FloatTo(a, 1, 1).SetEase("Linear");
  LogCapture log;
  FloatTo(b, 1, 1).SetEase("Wobbly");
  EXPECT_TRUE(log.Contains("Unknown easing curve \"Wobbly\"; the tween keeps its curve"));
  Run(0.5f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  // 0.75 shows the default OutQuad still in force; Linear would give 0.5.
  EXPECT_FLOAT_EQ(b, 0.75f);
}

TEST_F(TweenTest, EveryValueTypeLandsOnItsEndValue) {
  Vec2 v2{0};
  Vec3 v3{1, 2, 3};
  Color color = Color::Black();
  Quat rotation = kIdentityRotation;
  tweens.To<Vec2>([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(3, -4), 0.5f);
  tweens.To<Vec3>([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3(-1, 0.3f, 7), 0.5f);
  tweens.To<Color>([&] { return color; }, [&](Color c) { color = c; }, Color::Hex(0x336699, 0.25f), 0.5f);
  tweens.To<Quat>([&] { return rotation; }, [&](Quat q) { rotation = q; }, EulerDegrees(0, 0, 90), 0.5f);
  // Blending colours and rotations rounds as well, so the exact checks below hold only if the end
  // value is set as given.
  Run(0.5f);
  EXPECT_EQ(v2, Vec2(3, -4));
  EXPECT_EQ(v3, Vec3(-1, 0.3f, 7));
  EXPECT_EQ(color, Color::Hex(0x336699, 0.25f));
  EXPECT_EQ(rotation, EulerDegrees(0, 0, 90));
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    const char* name;
    LoopType type;
    int loops;
    float atHalfOfSecondLoop;
    float atEnd;
  };
  // Linear 0 -> 1 over 1 s per loop.
  for (const Case& c : {Case{"restart x2", LoopType::Restart, 2, 0.5f, 1.0f},
                        Case{"yoyo x2", LoopType::Yoyo, 2, 0.5f, 0.0f}, Case{"yoyo x3", LoopType::Yoyo, 3, 0.5f, 1.0f},
                        Case{"incremental x3", LoopType::Incremental, 3, 1.5f, 3.0f}}) {
    SCOPED_TRACE(c.name);
    float value = 0;
    FloatTo(value, 1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Run(1.5f);
    EXPECT_FLOAT_EQ(value, c.atHalfOfSecondLoop);
    // The rest of the run: 0.5 s for two loops, 1.5 s for three.
    Run(static_cast<float>(c.loops) - 1.5f);
    EXPECT_EQ(value, c.atEnd);
    EXPECT_EQ(tweens.ActiveCount(), 0);
  }
}

TEST_F(TweenTest, YoyoRunsTheCurveBackwards) {
  float value = 0;
  FloatTo(value, 1, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Run(1.25f);
  // 0.25 s into the way back the position is 0.75, and InQuad squares it to 0.5625. Starting the
  // curve afresh from the far end would give 1 - 0.0625 = 0.9375.
  EXPECT_FLOAT_EQ(value, 0.75f * 0.75f);  // the way back retraces the way out
}

TEST_F(TweenTest, ForeverLoopsNeverCompleteButCanBeKilled) {
  float value = 0;
  int completions = 0;
  Tween tween = FloatTo(value, 1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
    ++completions;
  });
  // 200 loops of 0.5 s take 100 s, an even number, so the tween is moving forward again and 0.25 s
  // into the loop gives 0.5.
  Run(100.25f);
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_FLOAT_EQ(value, 0.5f);
  tween.Complete();  // an endless tween has no end to jump to
  EXPECT_TRUE(tween.IsActive());
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
  Run(1);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  float value = 0;
  int updates = 0;
  FloatTo(value, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnUpdate([&] { ++updates; });
  Run(0.375f);
  EXPECT_EQ(updates, 0);
  value = 6;  // moved by something else while the tween waits
  Run(0.125f);
  // The delay ends exactly on this frame, so the tween picks up 6 as its start and has not moved
  // yet.
  EXPECT_EQ(value, 6);
  Run(0.5f);
  // Halfway from 6 to 10. A start value read at creation would give 5.
  EXPECT_FLOAT_EQ(value, 8);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsTime) {
  std::vector<float> calls;
  tweens.DelayedCall(0.5f, [&] { calls.push_back(now); });
  Run(0.375f);
  EXPECT_TRUE(calls.empty());
  // Runs well past the time, so a call that repeated would show up in the count.
  Run(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FLOAT_EQ(calls[0], 0.375f);  // fired inside the frame that reached 0.5
}

TEST_F(TweenTest, GameTimeStandsStillWhileRealTimeRuns) {
  float game = 0, real = 0;
  bool gameCall = false, realCall = false;
  FloatTo(game, 1, 1).SetEase(Ease::Linear);
  // SetUpdate(true) puts the tween on the real clock, the second argument of Update; the last
  // argument of DelayedCall does the same.
  FloatTo(real, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  tweens.DelayedCall(0.25f, [&] { gameCall = true; });
  tweens.DelayedCall(0.25f, [&] { realCall = true; }, true);
  for (int i = 0; i < 4; ++i) tweens.Update(0.0f, 0.125f);  // time scale 0
  EXPECT_EQ(game, 0);
  EXPECT_FLOAT_EQ(real, 0.5f);
  EXPECT_FALSE(gameCall);
  EXPECT_TRUE(realCall);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  float value = 0;
  Tween tween = FloatTo(value, 1, 1).SetEase(Ease::Linear);
  Run(0.25f);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  Run(1);
  // The second spent in pause is not counted, so after Play the tween needs only 0.25 s more to
  // reach 0.5.
  EXPECT_FLOAT_EQ(value, 0.25f);
  tween.Play();
  Run(0.25f);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, CompleteAndKillWithCompleteSetTheEndAndCallBackOnce) {
  float a = 0, b = 0, c = 0;
  int completions = 0;
  Tween ta = FloatTo(a, 1, 1).SetDelay(5).OnComplete([&] { ++completions; });
  Tween tb = FloatTo(b, 2, 1).OnComplete([&] { ++completions; });
  Tween tc = FloatTo(c, 3, 1).OnComplete([&] { ++completions; });
  // The tween is still waiting out its delay of 5 s; Complete skips the wait as well and sets the
  // end value.
  ta.Complete();
  tb.Kill(true);
  // A plain Kill leaves the value where it is and calls nothing, so only two of the three
  // completions are counted.
  tc.Kill();
  // Time goes on to show that finished tweens do not call back a second time.
  Run(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, HandlesOutliveTheirTweens) {
  float value = 0;
  Tween finished = FloatTo(value, 1, 0.125f);
  Run(0.125f);
  Tween never;
  // One handle whose tween has ended and one that never had a tween must act alike: each call does
  // nothing, and the setters still return something that can be chained.
  for (Tween* handle : {&finished, &never}) {
    EXPECT_FALSE(handle->IsActive());
    EXPECT_FALSE(handle->IsPlaying());
    handle->SetEase(Ease::OutBack).SetLoops(3).SetDelay(1).OnComplete([] { FAIL(); });
    handle->Play();
    handle->Complete();
    handle->Kill(true);
  }
  Sequence gone = tweens.NewSequence();
  gone.Kill();
  gone.Append(FloatTo(value, 5, 1)).AppendCallback([] { FAIL(); });
  Run(2);
  EXPECT_EQ(value, 5);  // the refused tween still plays on its own
}

TEST_F(TweenTest, SequenceTimeline) {
  std::vector<std::pair<std::string, float>> events;
  // Builds a callback that records its name and the current time. The name is copied, since the
  // callback outlives this call.
  auto mark = [&](std::string name) { return [&events, this, name] { events.emplace_back(name, now); }; };
  float a = 0, b = 0, c = 0;
  Sequence sequence = tweens.NewSequence();
  // Append places an item at the end of the timeline, Join beside the last one, and Insert at a
  // fixed time without moving the end. So a covers 0 to 1, b 0 to 0.5, the callback falls at 1.5,
  // and c waits until 1.75 and ends at 2.75, as does the sequence.
  sequence.Append(FloatTo(a, 1, 1).OnComplete(mark("a")))
      .Join(FloatTo(b, 1, 0.5f).OnComplete(mark("b")))
      .AppendInterval(0.5f)
      .AppendCallback(mark("callback"))
      .Append(FloatTo(c, 1, 1).SetDelay(0.25f).OnComplete(mark("c")))
      .Insert(0.25f, tweens.DelayedCall(0, mark("inserted")))
      .OnComplete(mark("sequence"));
  Run(0.125f);
  EXPECT_EQ(c, 0);  // not reached yet: untouched
  Run(4);
  // `now` is the time at the start of the frame that reached the event.
  const std::vector<std::pair<std::string, float>> expected{
      {"inserted", 0.125f}, {"b", 0.375f}, {"a", 0.875f}, {"callback", 1.375f}, {"c", 2.625f}, {"sequence", 2.625f}};
  // Each recorded time is one step of 0.125 before the event: c ends at 2.75 and is noted as
  // 2.625. When c and the sequence end in the same frame, the nested tween reports first.
  EXPECT_EQ(events, expected);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(c, 1);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, SequenceFrameCrossingSeveralItemsFiresThemInOrder) {
  std::vector<int> order;
  Sequence sequence = tweens.NewSequence();
  for (int i = 0; i < 4; ++i) sequence.AppendCallback([&order, i] { order.push_back(i); }).AppendInterval(0.1f);
  // The whole timeline is only 0.4 s long, so this one frame passes every callback.
  tweens.Update(1, 1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TweenTest, SequenceLoops) {
  float value = 0;
  int callbacks = 0;
  Sequence restart = tweens.NewSequence();
  restart.Append(FloatTo(value, 1, 1).SetEase(Ease::Linear)).AppendCallback([&] { ++callbacks; }).SetLoops(2);
  Run(1.5f);
  EXPECT_FLOAT_EQ(value, 0.5f);  // the second loop starts again from the captured start
  Run(0.5f);
  EXPECT_EQ(value, 1);
  // The callback sits at the end of the loop and fires once in each, the last one included.
  EXPECT_EQ(callbacks, 2);

  float back = 0;
  int turns = 0;
  Sequence yoyo = tweens.NewSequence();
  yoyo.Append(FloatTo(back, 1, 1).SetEase(Ease::Linear)).AppendCallback([&] { ++turns; }).SetLoops(2, LoopType::Yoyo);
  Run(1.25f);
  // 0.25 s into the way back, so 1 - 0.25.
  EXPECT_FLOAT_EQ(back, 0.75f);
  Run(0.75f);
  EXPECT_EQ(back, 0);
  EXPECT_EQ(turns, 1);  // the way back fires nothing, not even at the turning point
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, NestedTweensBelongToTheirSequence) {
  float value = 0;
  Tween nested = FloatTo(value, 1, 1);
  Sequence sequence = tweens.NewSequence();
  sequence.Append(nested);
  nested.Kill();  // the sequence decides
  // Ignored like the Kill above; an endless nested tween would keep the value from being final
  // after 1 s.
  nested.SetLoops(-1);
  EXPECT_TRUE(nested.IsActive());
  // Only the sequence counts; its nested tween is not listed separately.
  EXPECT_EQ(tweens.ActiveCount(), 1);
  Run(1);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(nested.IsActive());

  LogCapture log;
  Tween running = FloatTo(value, 2, 1);
  // One frame is enough to make the tween count as running.
  Run(0.125f);
  tweens.NewSequence().Append(running);
  EXPECT_EQ(log.lines().size(), 1u);  // a running tween cannot be taken into a sequence
}

TEST_F(TweenTest, KillTargetReachesTopLevelAndNestedTweens) {
  // Only the addresses of these two serve as targets.
  int box = 0, other = 0;
  float a = 0, b = 0, nested = 0;
  bool sequenceDone = false;
  Tween ta = FloatTo(a, 1, 1).SetTarget(&box);
  Tween tb = FloatTo(b, 1, 1).SetTarget(&other);
  // The target is set on the nested tween and not on the sequence, so KillTarget stops the one and
  // leaves the other running.
  tweens.NewSequence().Append(FloatTo(nested, 1, 1).SetTarget(&box)).OnComplete([&] { sequenceDone = true; });
  Run(0.5f);
  // Taken before the kill, to compare after another second has passed.
  const float aAtKill = a, nestedAtKill = nested;
  tweens.KillTarget(&box);
  tweens.KillTarget(nullptr);  // untargeted tweens are not a target
  EXPECT_FALSE(ta.IsActive());
  Run(1);
  EXPECT_EQ(a, aAtKill);
  EXPECT_EQ(nested, nestedAtKill);  // never touched again, yet the sequence finishes its timeline
  EXPECT_TRUE(sequenceDone);
  EXPECT_EQ(b, 1);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringUpdate) {
  float a = 0, b = 0, c = 0, d = 0;
  int box = 0, sequenceBox = 0;
  Tween tb;
  bool dCompleted = false;
  // a ends in the second frame. Its callback kills a tween further down the list and adds 64 new
  // ones in the middle of the same Update.
  FloatTo(a, 1, 0.25f).OnComplete([&] {
    tb.Kill();
    for (int i = 0; i < 64; ++i) FloatTo(c, 1, 0.25f);  // grows the list while it is walked
  });
  tb = FloatTo(b, 1, 1);
  // The tween kills itself in its first frame, after its value was set: d is above 0 but never
  // completes.
  FloatTo(d, 1, 1).SetTarget(&box).OnUpdate([&] { tweens.KillTarget(&box); }).OnComplete([&] { dCompleted = true; });
  tweens.NewSequence()
      .AppendCallback([&] { tweens.KillTarget(&sequenceBox); })  // stops its own timeline mid-frame
      .Append(FloatTo(c, 5, 1))
      .SetTarget(&sequenceBox);
  Run(0.25f);
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(c, 0);  // new tweens start in the next frame
  // a has ended, and tb, d and the sequence were killed, so just the 64 new tweens remain.
  EXPECT_EQ(tweens.ActiveCount(), 64);
  Run(0.25f);
  // A result of 1 also shows that the killed sequence never reached its own tween, which would
  // move c towards 5.
  EXPECT_EQ(c, 1);
  EXPECT_FALSE(dCompleted);
  EXPECT_GT(d, 0);
}

TEST_F(TweenTest, CompletingItselfFromItsOwnCallbackIsSafe) {
  float value = 0;
  int completions = 0;
  Sequence sequence = tweens.NewSequence();
  // The callback is the first item, so completing here has to carry the tween appended after it to
  // its end value too.
  sequence.AppendCallback([&] { sequence.Complete(); })
      .Append(FloatTo(value, 1, 1))
      .OnComplete([&] { ++completions; });
  // Declared before it is assigned so the callback can capture it; the callback first runs during
  // Update, when the handle is already set.
  Tween self;
  self = FloatTo(value, 1, 1).OnUpdate([&] { self.Complete(); }).OnComplete([&] { ++completions; });
  Run(0.125f);
  EXPECT_EQ(value, 1);
  // One from each. Completing from inside a callback must not lead to a second completion when
  // Update carries on.
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, ShakeWithoutRandomnessReturnsExactlyToItsStart) {
  const Vec3 start{0.3f, -1.7f, 2};
  Vec3 position = start;
  float farthest = 0;
  // Without fade-out the swing keeps its full strength, so the farthest point must come close to
  // 0.03 yet stay within it.
  tweens.Shake([&] { return position; }, [&](Vec3 v) { position = v; },
               {.duration = 0.5f, .strength = 0.03f, .vibrato = 10, .randomness = 0, .fadeOut = false}, nullptr)
      .OnUpdate([&] { farthest = std::max(farthest, glm::length(position - start)); });
  Run(0.1f, 1.0f / 60);
  EXPECT_NE(position, start);
  // The shake moves x and y only.
  EXPECT_EQ(position.z, start.z);
  // Together with the first 0.1 s this passes the duration of 0.5 s, so the shake has ended and
  // the start must be restored exactly.
  Run(0.5f, 1.0f / 60);
  EXPECT_EQ(position, start);
  EXPECT_GT(farthest, 0.02f);
  EXPECT_LE(farthest, 0.03f + 1e-6f);
}

// Shortcuts on objects of a live scene, driven by the runtime's own frames.
class TweenShortcutTest : public ::testing::Test {
 protected:
  TweenShortcutTest() {
    runtime.scenes().Register(0, "Test", [](Scene&) {});
    // The scene is active as soon as this returns, since the next line already creates an object
    // in it.
    runtime.scenes().LoadScene(0);
    box = runtime.scenes().activeScene()->CreateObject("box");
  }
  void Frames(float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += 0.125f) runtime.RunFrame(0.125f);
  }

  // The seed is fixed so a test can build a second generator that gives the same numbers.
  Runtime runtime{7};
  GameObject* box = nullptr;
};

TEST_F(TweenShortcutTest, FastBeyond360TurnsTheWholeAngleAndFastTheShortWay) {
  Transform& t = box->transform();
  DOLocalRotate(t, {0, 0, 450}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Frames(0.5f);
  // Half of 450. The short way would turn by only 90 and stand at 45 here.
  EXPECT_NEAR(t.localEulerAngles().z, 225, 0.01f);
  Frames(0.5f);
  EXPECT_EQ(t.localRotation(), EulerDegrees(0, 0, 450));

  t.SetLocalRotation(kIdentityRotation);
  DOLocalRotate(t, {0, 0, 450}, 1).SetEase(Ease::Linear);
  Frames(0.5f);
  // 450 degrees is the same pose as 90, so the short way is 90 and half of it is 45.
  EXPECT_NEAR(t.localEulerAngles().z, 45, 0.01f);
}

TEST_F(TweenShortcutTest, TransformShortcutsMoveScaleAndTargetTheirObject) {
  Transform& t = box->transform();
  DOMove(t, {1, 2, 3}, 0.5f);
  DOScale(t, 2.0f, 0.5f);
  Frames(0.5f);
  EXPECT_EQ(t.position(), Vec3(1, 2, 3));
  EXPECT_EQ(t.localScale(), Vec3(2));
  // Two tweens work on one position in the same frames. Each may write only its own axis, or it
  // would undo the other; z keeps its 3.
  DOMoveX(t, -4, 0.5f);
  DOLocalMoveY(t, 9, 0.5f);
  Frames(0.5f);
  EXPECT_EQ(t.position(), Vec3(-4, 9, 3));

  // It would last a full second, so being inactive after 0.25 s can only come from the destruction
  // of its object.
  Tween running = DOLocalMove(t, {5, 5, 5}, 1);
  Destroy(box);
  Frames(0.25f);  // destroyed at the end of the first frame; the tween must not touch it after
  EXPECT_FALSE(running.IsActive());
  EXPECT_EQ(runtime.tweens().ActiveCount(), 0);
}

TEST_F(TweenShortcutTest, ShakeWithoutRandomnessLeavesTheRandomSourceAlone) {
  // Same seed as the runtime, so an equal next value proves that the shake drew no random number.
  Rng untouched(7);
  Transform& t = box->transform();
  t.SetLocalPosition({1, 1, 0});
  DOShakePosition(t, 0.5f, 0.03f, 10, 0, false, false);
  Frames(1);
  EXPECT_EQ(t.localPosition(), Vec3(1, 1, 0));
  EXPECT_EQ(runtime.random().value(), untouched.value());

  DOShakePosition(t, 0.5f, 0.5f, 10, 90);
  Frames(1);
  EXPECT_EQ(t.localPosition(), Vec3(1, 1, 0));
  // Both sources have been read alike so far, so they would still agree if the shake with
  // randomness 90 had drawn nothing.
  EXPECT_NE(runtime.random().value(), untouched.value());
}

}  // namespace
}  // namespace engine

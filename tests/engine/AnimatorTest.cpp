/*
 * Drives a two-state Animator in fixed time steps and reads the results from the objects it
 * animates. The fixture builds the clips and controller, then a Hammer object with the animator, a
 * component for events and values, and a child Body whose material is animated. Tests set triggers
 * or call Play, advance frames, and compare state, normalized time, track values and event counts.
 * The expected numbers depend on the clip lengths and the step size, so changing either means
 * reworking them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/AnimationTarget.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/CoreFixture.h"

namespace engine {
namespace {

// Frames of an exact binary length, so clip times land on their keys.
constexpr float kStep = 0.125f;

// Registers its methods under string names in the constructor. The clips below refer to those same
// strings, so a renamed event or float has to change in both places.
class Receiver : public Behaviour<Receiver>, public AnimationTarget {
 public:
  Receiver() {
    ExposeAnimationEvent("OnAnimationEnd", &Receiver::OnAnimationEnd);
    ExposeAnimationEvent("Cycle", &Receiver::Cycle);
    ExposeAnimatedFloat("alpha", &Receiver::SetAlpha);
  }
  void OnAnimationEnd() { ++ends; }
  void Cycle() { ++cycles; }
  void SetAlpha(float a) { alpha = a; }

  int ends = 0;
  int cycles = 0;
  float alpha = 0;
};

class AnimatorTest : public CoreTest {
 protected:
  AnimatorTest() {
    auto strike = std::make_shared<AnimationClip>();
    strike->name = "Strike";
    strike->length = 0.5f;
    // The z angle goes from 0 to 90 over half a second, so 0.25 s into the clip it reads 45.
    strike->tracks = {{"", AnimatedProperty::LocalEulerAngles, "", {{0, Vec4(0)}, {0.5f, Vec4(0, 0, 90, 0)}}}};
    strike->events = {{0.5f, "OnAnimationEnd"}};

    auto idle = std::make_shared<AnimationClip>();
    idle->name = "Idle";
    idle->length = 1;
    idle->loop = true;
    // The two tracks run in opposite directions over one second: at phase 0.375 alpha is 0.375 and
    // FillRate is 0.625.
    idle->tracks = {{"", AnimatedProperty::ExposedFloat, "alpha", {{0, Vec4(0)}, {1, Vec4(1)}}},
                    {"Body", AnimatedProperty::MaterialFloat, "FillRate", {{0, Vec4(1)}, {1, Vec4(0)}}}};
    // An event at time 0 of a looping clip marks the start of a loop, which lets the tests count
    // loop boundaries.
    idle->events = {{0, "Cycle"}};

    auto c = std::make_shared<AnimatorController>("Hammer");
    c->AddTrigger("open");
    c->AddState("Idle", idle);
    c->AddState("Strike", strike);
    EXPECT_TRUE(c->AddTransition("Idle", "Strike", "open"));
    // The exit time is in clip lengths, so 1.0 leaves Strike after its full 0.5 s without a
    // trigger.
    EXPECT_TRUE(c->AddTransition("Strike", "Idle", "", 1.0f));
    EXPECT_FALSE(c->AddTransition("Strike", "Idle", ""));  // could never fire
    // Refused because no trigger named close was added to the controller.
    EXPECT_FALSE(c->AddTransition("Idle", "Strike", "close"));
    controller = c;

    GameObject* o = Make("Hammer");
    receiver = o->AddComponent<Receiver>();
    animator = o->AddComponent<Animator>();
    animator->SetController(controller);
    auto* body = Make("Body", o)->AddComponent<SpriteRenderer>();
    // The test keeps hold of this material to check that animating Body does not write to it.
    body->SetSharedMaterial(shared);
  }

  std::shared_ptr<const AnimatorController> controller;
  std::shared_ptr<Material> shared = std::make_shared<Material>("reveal");
  Receiver* receiver;
  Animator* animator;
};

TEST_F(AnimatorTest, ATriggerEntersTheStateWhoseEndEventCallsTheComponent) {
  Frames(1, kStep);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  animator->SetTrigger("open");
  // This frame makes the transition and leaves Strike at time 0; the two frames after it reach
  // 0.25 s.
  Frames(1, kStep);
  EXPECT_EQ(animator->currentStateName(), "Strike");
  Frames(2, kStep);
  EXPECT_NEAR(animator->transform()->localEulerAngles().z, 45, 1e-3f);
  EXPECT_EQ(receiver->ends, 0);
  Frames(2, kStep);  // the clip's end: its event, then back to Idle by exit time
  EXPECT_EQ(receiver->ends, 1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  // Eight steps are one full second in Idle, enough for a trigger still set to start Strike again.
  Frames(8, kStep);  // the trigger was used up
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(receiver->ends, 1);

  // A copy's events reach the copy's own component.
  GameObject* copy = Instantiate(*animator->gameObject());
  // Zeroed so the count below does not depend on what the copy took over from the original.
  copy->GetComponent<Receiver>()->ends = 0;
  copy->GetComponent<Animator>()->SetTrigger(Animator::StringToHash("open"));
  // One frame enters Strike and four more cover its 0.5 s, up to the end event.
  Frames(5, kStep);
  EXPECT_EQ(copy->GetComponent<Receiver>()->ends, 1);
  EXPECT_EQ(receiver->ends, 1);

  LogCapture log;
  animator->SetTrigger("close");
  EXPECT_TRUE(log.Contains("animator of Hammer has no trigger close"));
  // The unknown name is logged and does not become a new parameter.
  ASSERT_EQ(animator->parameters().size(), 1u);
  EXPECT_EQ(animator->parameters()[0].type, AnimatorParameterType::Trigger);
}

TEST_F(AnimatorTest, PlayStartsPartWayIntoALoopAndTracksDriveExposedAndMaterialValues) {
  Frames(1, kStep);
  // Discards events from the frame already run, so only loop starts after Play are counted.
  receiver->cycles = 0;
  animator->Play("Idle", 0, 1.25f);  // a quarter into the second loop
  Frames(1, kStep);
  // The whole part counts finished loops and the fraction is the position: 1.25 plus one step of
  // 0.125 on a one-second clip.
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.375f);
  EXPECT_FLOAT_EQ(receiver->alpha, 0.375f);
  // The track writes the renderer's own material; the shared one is untouched.
  GameObject* body = animator->gameObject()->FindDescendant("Body");
  EXPECT_FLOAT_EQ(body->GetComponent<SpriteRenderer>()->material()->GetFloat("FillRate"), 0.625f);
  EXPECT_FALSE(shared->HasProperty("FillRate"));

  animator->speed = 2;
  // Three steps at double speed add 0.75 to 1.375, crossing a loop boundary only at 2.0.
  Frames(3, kStep);  // to 2.125: the third loop's start event fires once
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 2.125f);
  EXPECT_EQ(receiver->cycles, 1);

  runtime.clock().timeScale = 0;  // a stopped clock holds the animation
  Frames(4, kStep);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 2.125f);

  LogCapture log;
  animator->Play("Spin");
  animator->Play("Strike", 1);
  // An unknown state or layer is reported and the current state stays.
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(log.Contains("animator of Hammer has no state Spin"));
  EXPECT_TRUE(log.Contains("animator of Hammer has no layer 1"));
}

TEST_F(AnimatorTest, ReenablingStartsOverInTheFirstStateWithTriggersCleared) {
  animator->Play("Strike");
  // Both a state other than the first and a pending trigger are left behind, so the reset has to
  // clear each of them.
  animator->SetTrigger("open");
  animator->gameObject()->SetActive(false);
  animator->gameObject()->SetActive(true);
  // Checked before a frame runs: enabling itself returns to Idle. The frames that follow would
  // expose a leftover trigger by moving to Strike.
  EXPECT_EQ(animator->currentStateName(), "Idle");
  Frames(2, kStep);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

}  // namespace
}  // namespace engine

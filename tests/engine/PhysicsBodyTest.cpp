#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/PhysicsFixture.h"

namespace engine {
namespace {

using PhysicsBodyTest = PhysicsTest;

float AngleDegrees(Quat q) { return glm::degrees(std::atan2((q * Vec3(1, 0, 0)).y, (q * Vec3(1, 0, 0)).x)); }

TEST_F(PhysicsBodyTest, BallDroppedIntoBoxOfWallsComesToRestOnTheFloor) {
  MakeBox();
  Rigidbody* ball = MakeBall("Ball", {0.7f, 3.0f}, 0.5f);
  ContactProbe* probe = Watch(ball->gameObject());
  EXPECT_FLOAT_EQ(world().gravity().y, -9.81f);

  Steps(240);

  Vec3 p = ball->transform()->position();
  EXPECT_NEAR(p.y, 0.5f, 0.02f);
  EXPECT_NEAR(p.x, 0.7f, 0.02f);
  EXPECT_LT(ball->speed(), 0.01f);
  EXPECT_EQ(p, ball->position());
  ASSERT_GE(probe->enters, 1);
  EXPECT_EQ(probe->lastEnter.gameObject->layer, LayerMask::NameToLayer("Walls"));
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(PhysicsBodyTest, ValuesThatAreNotFiniteAreRefusedWithAnErrorAndTheWorldStepsOn) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  MakeBox();
  Rigidbody* ball = MakeBall("Ball", {1.2f, 2.0f});
  LogCapture log;

  // Moved by code to nowhere: the body stays, and the transform is put back on it.
  ball->transform()->SetPosition({kNaN, 2.0f, 0.0f});
  Steps(2);
  EXPECT_EQ(log.Count("Rigidbody on Ball: refused a position (nan, 2) or angle 0 that is not finite; the body stays "
                      "where it is"),
            1);
  EXPECT_NEAR(ball->position().x, 1.2f, 1e-4f);
  EXPECT_TRUE(Finite(ball->transform()->position()));

  ball->SetVelocity({kInf, 0.0f, 0.0f});
  ball->SetAngularVelocity(kNaN);
  ball->AddForce({0.0f, kNaN, 0.0f}, ForceMode::Impulse);
  ball->MovePosition({kNaN, 0.0f, 0.0f});
  ball->MoveRotation(Quat(kNaN, 0.0f, 0.0f, 1.0f));
  for (const char* what : {"a velocity", "an angular velocity", "a force", "a move to a position", "a turn to a rotation"})
    EXPECT_TRUE(log.Contains(std::string("Rigidbody on Ball: refused ") + what + " that is not finite")) << what;
  world().SetGravity({0.0f, kNaN});
  EXPECT_TRUE(log.Contains("SetGravity: refused a gravity (0, nan) that is not finite"));
  EXPECT_FLOAT_EQ(world().gravity().y, -9.81f);

  // A body enabled where its transform is not finite starts at the origin.
  Rigidbody* lost = MakeBall("Lost", {kNaN, kInf});
  EXPECT_TRUE(log.Contains("Rigidbody on Lost: refused a position (nan, inf) or angle 0 that is not finite; the body "
                           "stays where it is"));
  // A shape that is not finite is left out; said once, however many steps it lasts.
  GameObject* odd = Make("Odd");
  odd->transform().SetLocalPosition(Vec3(-1.0f, 3.0f, 0.0f));
  odd->AddComponent<CircleCollider>()->SetRadius(kNaN);

  // The world goes on: both balls fall and come to rest on the floor.
  Steps(240);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(lost->position().y, 0.5f, 0.02f);
  EXPECT_LT(ball->speed(), 0.01f);
  EXPECT_EQ(log.Count("Collider on Odd: refused a shape, density, friction or bounciness that is not finite (or a "
                      "density below 0); it is left out until they are"),
            1);
  odd->GetComponent<CircleCollider>()->SetRadius(0.5f);
  Steps(1);
  EXPECT_GT(odd->GetComponent<CircleCollider>()->bounds().size.x, 0.9f);
}

TEST_F(PhysicsBodyTest, GravityCanBeChanged) {
  world().SetGravity({0.0f, 5.0f});
  Rigidbody* ball = MakeBall("Ball", {0.0f, 0.0f});
  Steps(30);
  EXPECT_GT(ball->position().y, 0.5f);
  EXPECT_GT(ball->velocity().y, 2.0f);
}

// A pile dropped from seeded random places, as a positions snapshot.
std::vector<Vec3> RunPile(std::uint64_t seed) {
  Runtime runtime(seed);
  runtime.clock().fixedDeltaTime = 1.0f / 60.0f;
  runtime.scenes().Register(0, "Pile", [](Scene& s) {
    GameObject* floor = s.CreateObject("Floor");
    floor->transform().SetLocalPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize({6, 1});
  });
  runtime.scenes().LoadScene(0);
  Scene& scene = *runtime.scenes().activeScene();
  std::vector<Rigidbody*> balls;
  for (int i = 0; i < 30; ++i) {
    GameObject* o = scene.CreateObject("Ball");
    o->transform().SetLocalPosition(Vec3(Random().Range(-2.0f, 2.0f), Random().Range(1.0f, 8.0f), 0));
    balls.push_back(o->AddComponent<Rigidbody>());
    o->AddComponent<CircleCollider>()->SetRadius(Random().Range(0.2f, 0.5f));
  }
  for (int i = 0; i < 180; ++i) runtime.RunFrame(1.0f / 60.0f);
  std::vector<Vec3> out;
  for (Rigidbody* b : balls) out.push_back(b->transform()->position());
  return out;
}

TEST_F(PhysicsBodyTest, SameSeedGivesTheSameRun) {
  std::vector<Vec3> first = RunPile(7);
  std::vector<Vec3> second = RunPile(7);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, RunPile(8));
}

TEST_F(PhysicsBodyTest, TransformMovedByCodePutsTheBodyThereBeforeTheNextStep) {
  world().SetGravity({0, 0});
  Rigidbody* ball = MakeBall("Ball", {0, 0});
  // A tilt about y, as a 3D piece may have; physics turns only about z and keeps it.
  ball->transform()->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0)));
  ball->SetVelocity({1, 0, 0});
  ball->SetAngularVelocity(1.0f);
  Steps(6);
  EXPECT_NEAR(ball->transform()->position().x, 0.1f, 1e-4f);

  ball->transform()->SetPosition({-3, 2, 0});
  Steps(1);
  Vec3 p = ball->transform()->position();
  EXPECT_NEAR(p.x, -3 + kStep, 1e-4f);  // moved on from there, velocity kept
  EXPECT_NEAR(p.y, 2, 1e-5f);
  EXPECT_NEAR(ball->velocity().x, 1, 1e-5f);

  Quat r = ball->transform()->rotation();
  EXPECT_NEAR(AngleDegrees(r), glm::degrees(7 * kStep), 0.05f);
  EXPECT_NEAR((r * Vec3(0, 0, 1)).z, std::cos(glm::radians(30.0f)), 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(r, ball->rotation())), 1.0f, 1e-6f);
}

// Poses and shapes follow every object above them, however code changes one: its fields written
// directly, or the object moved to another parent, while everything sleeps. Twin shares Ball's
// parent, as the pieces of a pile do, Bare is a body with no shape, and Lamp stands under another
// one.
struct Hanging {
  GameObject* top;  // Top > Rig > Ball (body) > Part (shape), Rig > Twin (body), Rig > Bare (body),
  GameObject* rig;  // and Stand > Post (fixed shape), Stand > Lamp (body)
  Rigidbody* ball;
  Rigidbody* twin;
  Rigidbody* bare;
  GameObject* part;
  GameObject* stand;
  GameObject* post;
  Rigidbody* lamp;
  GameObject* elsewhere;
};
struct HangingCase {
  const char* name;
  void (*change)(Hanging&);
};

class PhysicsHanging : public PhysicsTest, public ::testing::WithParamInterface<HangingCase> {};

TEST_P(PhysicsHanging, WhatABodyOrShapeHangsFromChangedByCodeIsFollowedAtTheNextStep) {
  world().SetGravity({0, 0});
  Hanging h{};
  h.top = Make("Top");
  h.top->transform().SetLocalPosition({1, 0, 0});
  h.rig = Make("Rig", h.top);
  h.rig->transform().SetLocalPosition({0, 5, 0});
  h.ball = MakeBall("Ball", {0, 0}, 0.5f, h.rig);
  h.part = Make("Part", h.ball->gameObject());
  h.part->transform().SetLocalPosition({0.5f, 0, 0});
  h.part->AddComponent<CircleCollider>()->SetRadius(0.25f);
  h.stand = Make("Stand");
  h.stand->transform().SetLocalPosition({6, 0, 0});
  h.post = Make("Post", h.stand);
  h.post->AddComponent<BoxCollider>()->SetSize({1, 1});
  h.twin = MakeBall("Twin", {3, 0}, 0.5f, h.rig);
  GameObject* bare = Make("Bare", h.rig);
  bare->transform().SetLocalPosition({-3, 0, 0});
  h.bare = bare->AddComponent<Rigidbody>();
  h.lamp = MakeBall("Lamp", {0, 3}, 0.5f, h.stand);
  h.elsewhere = Make("Elsewhere");
  h.elsewhere->transform().SetLocalPosition({-6, 0, 0});
  Steps(60);  // long enough to fall asleep
  auto seen = [&] {
    std::vector<Vec3> v;
    for (GameObject* o : {h.ball->gameObject(), h.twin->gameObject(), h.bare->gameObject(), h.part, h.post,
                          h.lamp->gameObject()}) {
      v.push_back(o->transform().position());
      v.push_back(o->transform().lossyScale());
    }
    return v;
  };
  std::vector<Vec3> before = seen();

  GetParam().change(h);
  ASSERT_NE(seen(), before) << "the change moves nothing";
  Steps(1);
  auto near = [](Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; };
  for (Rigidbody* body : {h.ball, h.twin, h.bare, h.lamp})
    EXPECT_TRUE(near(body->position(), body->transform()->position())) << body->gameObject()->name;
  auto* partShape = h.part->GetComponent<CircleCollider>();
  Rigidbody* nearest = nullptr;
  for (GameObject* o = h.part; o && !nearest; o = o->parent()) nearest = o->GetComponent<Rigidbody>();
  EXPECT_EQ(partShape->attachedRigidbody(), nearest);
  EXPECT_TRUE(near(partShape->bounds().center, h.part->transform().position()));
  EXPECT_NEAR(partShape->bounds().size.x, 0.5f * h.part->transform().lossyScale().x, 1e-4f);
  auto* postShape = h.post->GetComponent<BoxCollider>();
  EXPECT_TRUE(near(postShape->bounds().center, h.post->transform().position()));
  EXPECT_NEAR(postShape->bounds().size.x, h.post->transform().lossyScale().x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PhysicsHanging,
    ::testing::Values(
        HangingCase{"GrandparentMoved", [](Hanging& h) { h.top->transform().SetLocalPosition({2, 1, 0}); }},
        HangingCase{"ParentTurned",
                    [](Hanging& h) { h.rig->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1))); }},
        HangingCase{"ParentScaled", [](Hanging& h) { h.rig->transform().SetLocalScale(Vec3(2.0f)); }},
        HangingCase{"ShapeMovedOnItsBody", [](Hanging& h) { h.part->transform().SetLocalPosition({0, 0.5f, 0}); }},
        HangingCase{"ShapeScaledOnItsBody", [](Hanging& h) { h.part->transform().SetLocalScale(Vec3(3.0f)); }},
        HangingCase{"BodyWithoutAShapeMoved", [](Hanging& h) { h.bare->transform()->SetLocalPosition({-3, 1, 0}); }},
        HangingCase{"BodyMovedToAnotherParent",
                    [](Hanging& h) { h.ball->transform()->SetParent(&h.elsewhere->transform(), false); }},
        HangingCase{"ParentTakenToTheTop", [](Hanging& h) { h.rig->transform().SetParent(nullptr, false); }},
        HangingCase{"ShapeTakenOffItsBody",
                    [](Hanging& h) { h.part->transform().SetParent(&h.elsewhere->transform(), false); }},
        HangingCase{"ShapePutOnAnotherBody", [](Hanging& h) { h.part->transform().SetParent(h.twin->transform(), false); }},
        HangingCase{"ShapeMovedWithinItsBody",
                    [](Hanging& h) {
                      GameObject* holder = h.ball->gameObject()->CreateChild("Holder");
                      holder->transform().SetLocalPosition({0, 0.5f, 0});
                      h.part->transform().SetParent(&holder->transform(), false);
                    }},
        HangingCase{"BodyUnderADeepChainMoved",
                    [](Hanging& h) {
                      GameObject* o = h.top;
                      for (int i = 0; i < 8; ++i) {
                        GameObject* link = o->CreateChild("Link");
                        o = link;
                      }
                      h.ball->transform()->SetParent(&o->transform(), false);
                    }},
        HangingCase{"FixedShapesParentMoved", [](Hanging& h) { h.stand->transform().SetLocalPosition({7, 1, 0}); }},
        HangingCase{"FixedShapesParentTurnedAndScaled",
                    [](Hanging& h) {
                      h.stand->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
                      h.stand->transform().SetLocalScale(Vec3(2.0f));
                    }},
        HangingCase{"FixedShapesParentStretched", [](Hanging& h) { h.stand->transform().SetLocalScale({2, 1, 1}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A body asleep on the floor is passed over by the steps until something wakes it, before a step
// or during one; whatever it is, the body is shown where it goes.
struct WakeCase {
  const char* name;
  void (*wake)(Rigidbody& resting, Rigidbody& other);
};

class PhysicsWaking : public PhysicsTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(PhysicsWaking, ABodyAsleepOnTheFloorIsShownWhereWhatWakesItTakesIt) {
  MakeBox();
  Rigidbody* resting = MakeBall("Resting", {0, 0.5f});
  Rigidbody* other = MakeBall("Other", {1.4f, 3.0f}, 0.3f);
  other->SetUseGravity(false);
  Steps(120);
  Vec3 rest = resting->transform()->position();
  ASSERT_LT(resting->speed(), 1e-6f) << "it has come to rest";

  GetParam().wake(*resting, *other);
  for (int step = 1; step <= 60; ++step) {
    Steps(1);
    ASSERT_EQ(resting->transform()->position(), resting->position()) << "after step " << step;
  }
  EXPECT_GT(glm::distance(resting->position(), rest), 0.01f) << "it was not moved";
}

INSTANTIATE_TEST_SUITE_P(
    Wakes, PhysicsWaking,
    ::testing::Values(WakeCase{"KnockedByAFallingBall",
                               [](Rigidbody&, Rigidbody& other) {
                                 other.SetUseGravity(true);
                                 other.transform()->SetPosition({0.3f, 2.0f, 0.0f});
                               }},
                      WakeCase{"ToldToMove", [](Rigidbody& resting, Rigidbody&) { resting.MovePosition({-1, 0.5f, 0}); }},
                      WakeCase{"GivenAVelocity", [](Rigidbody& resting, Rigidbody&) { resting.SetVelocity({3, 0, 0}); }},
                      WakeCase{"Pushed",
                               [](Rigidbody& resting, Rigidbody&) { resting.AddForce({0, 5, 0}, ForceMode::Impulse); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A ragdoll's limbs are bodies below the piece's body in the tree. Showing the piece where it is,
// interpolated or not, must not carry them along: they stand where their own bodies are.
TEST_F(PhysicsBodyTest, ABodyBelowAnotherStaysWhereItsOwnBodyIsWhileTheOneAboveMoves) {
  world().SetGravity({0, -10});
  Rigidbody* piece = MakeBall("Piece", {0, 5});
  piece->interpolate = true;
  Rigidbody* limb = MakeBall("Limb", {2, 0}, 0.2f, piece->gameObject());
  limb->interpolate = true;
  limb->SetUseGravity(false);
  // Frames a step and a half long, so the piece is shown between its steps.
  Frames(30, kStep * 1.5f);
  EXPECT_LT(piece->transform()->position().y, 3.0f) << "the piece fell";
  EXPECT_NEAR(limb->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(limb->transform()->position().y, 5.0f, 1e-4f) << "the limb was carried down with the piece";
}

// A limb moved by code while its piece is shown between steps, which carries the limb's
// transform along: the next step puts the limb's body where its transform is then, whichever of
// the frames after the move the step falls in.
TEST_F(PhysicsBodyTest, ABodyBelowAnInterpolatedOneMovedByCodeGoesWhereItsTransformIsAtTheStep) {
  world().SetGravity({0, -10});
  Rigidbody* piece = MakeBall("Piece", {0, 5});
  piece->interpolate = true;
  Rigidbody* limb = MakeBall("Limb", {2, 0}, 0.2f, piece->gameObject());
  limb->SetUseGravity(false);
  Frames(10, kStep * 0.5f);
  int steps = 0;
  for (float x : {3.0f, 4.0f, 5.0f}) {
    limb->transform()->SetPosition({x, 5, 0});
    for (int frame = 0; frame < 2; ++frame) {
      Vec3 at = limb->transform()->position();
      float pieceY = piece->position().y;
      Frames(1, kStep * 0.5f);
      if (piece->position().y == pieceY) continue;  // no step in this frame
      ++steps;
      EXPECT_NEAR(limb->position().x, at.x, 1e-5f);
      EXPECT_NEAR(limb->position().y, at.y, 1e-5f);
    }
    Frames(1, kStep * 0.5f);  // the steps fall in the other frame next time
  }
  EXPECT_EQ(steps, 3);
}

TEST_F(PhysicsBodyTest, ABodyAddedBelowAMovingOneLaterStaysWhereItsOwnBodyIs) {
  world().SetGravity({0, -10});
  Rigidbody* piece = MakeBall("Piece", {0, 5});
  Steps(10);
  float y = piece->transform()->position().y;
  GameObject* limbObject = Make("Limb", piece->gameObject());
  limbObject->transform().SetPosition({2, y, 0});
  auto* limb = limbObject->AddComponent<Rigidbody>();
  limb->SetUseGravity(false);
  Steps(20);
  EXPECT_LT(piece->transform()->position().y, y - 0.5f) << "the piece fell on";
  EXPECT_NEAR(limbObject->transform().position().y, y, 1e-4f) << "the limb was carried down with the piece";
}

struct InterpolationCase {
  const char* name;
  bool interpolate;
};

class PhysicsInterpolation : public PhysicsTest, public ::testing::WithParamInterface<InterpolationCase> {};

TEST_P(PhysicsInterpolation, TransformShowsThePoseBetweenStepsOnlyWhenAsked) {
  runtime.clock().fixedDeltaTime = 0.02f;  // steps and frames out of line
  world().SetGravity({0, 0});
  Rigidbody* ball = MakeBall("Ball", {0, 0});
  ball->interpolate = GetParam().interpolate;
  ball->SetVelocity({1, 0, 0});
  for (int frame = 1; frame <= 10; ++frame) {
    Frames(1, 1.0f / 60.0f);
    float shown = ball->transform()->position().x;
    if (GetParam().interpolate && frame == 1) {
      EXPECT_EQ(shown, 0.0f);  // no step yet
    } else if (GetParam().interpolate) {
      // One step behind the body, moving as smoothly as the frames.
      EXPECT_NEAR(shown, frame / 60.0f - 0.02f, 1e-4f) << "frame " << frame;
      EXPECT_LE(shown, ball->position().x);
    } else {
      EXPECT_EQ(shown, ball->position().x) << "frame " << frame;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Flag, PhysicsInterpolation,
                         ::testing::Values(InterpolationCase{"Off", false}, InterpolationCase{"On", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodyTest, InterpolatedBodyMovedByCodeIsNotPulledBack) {
  runtime.clock().fixedDeltaTime = 0.02f;
  world().SetGravity({0, 0});
  Rigidbody* ball = MakeBall("Ball", {0, 0});
  ball->interpolate = true;
  ball->SetVelocity({1, 0, 0});
  auto* mover = Make("Mover")->AddComponent<Probe>(journal);
  Frames(5, 1.0f / 60.0f);
  // Moved in an Update; the next frame has no step, only the interpolation.
  bool moved = false;
  mover->hooks["Update"] = [&](Probe&) {
    if (!std::exchange(moved, true)) ball->transform()->SetPosition({4, 0, 0});
  };
  for (int frame = 6; frame <= 10; ++frame) {
    Frames(1, 1.0f / 60.0f);
    float x = ball->transform()->position().x;
    EXPECT_TRUE(x >= 4 && x < 4.1f) << "frame " << frame << ": " << x;
  }
}

TEST_F(PhysicsBodyTest, KinematicMovePositionPushesDynamicBodiesAndStopsOnTarget) {
  MakeBox(4);
  Rigidbody* ball = MakeBall("Ball", {0, 0.5f});
  GameObject* paddleObject = Make("Paddle");
  paddleObject->transform().SetLocalPosition({-2, 0.5f, 0});
  auto* paddle = paddleObject->AddComponent<Rigidbody>();
  paddle->SetKinematic(true);
  paddleObject->AddComponent<BoxCollider>()->SetSize({0.4f, 1.0f});
  Steps(30);  // the ball settles

  float x = -2;
  int moves = 40;
  auto* driver = Make("Driver")->AddComponent<Probe>(journal);
  driver->hooks["FixedUpdate"] = [&](Probe&) {
    if (moves-- > 0) paddle->MovePosition({x += 0.05f, 0.5f, 0});
  };
  Steps(40);
  EXPECT_EQ(paddle->position(), Vec3(x, 0.5f, 0));
  EXPECT_EQ(paddleObject->transform().position(), paddle->position());
  EXPECT_GT(ball->position().x, x + 0.2f + 0.5f - 0.02f);  // pushed ahead of the paddle

  Steps(30);  // no more moves: it stays, not pushed back
  EXPECT_EQ(paddle->position(), Vec3(x, 0.5f, 0));
  EXPECT_EQ(paddle->speed(), 0.0f);

  paddle->MoveRotation(glm::angleAxis(glm::radians(170.0f), Vec3(0, 0, 1)));
  Steps(1);
  EXPECT_NEAR(AngleDegrees(paddle->rotation()), 170.0f, 1e-3f);
  paddle->MoveRotation(glm::angleAxis(glm::radians(-170.0f), Vec3(0, 0, 1)));
  Steps(1);  // the short way round, through 180
  EXPECT_NEAR(AngleDegrees(paddle->rotation()), -170.0f, 1e-3f);
}

// Bodies asleep in the air, where nothing touches them: what code sets on them counts at the next
// step as it would on a moving body.
TEST_F(PhysicsBodyTest, FieldsSetOnABodyAsleepCountAtTheNextStep) {
  auto floating = [&](const char* name, float x) {
    Rigidbody* body = MakeBall(name, {x, 5});
    body->SetUseGravity(false);
    return body;
  };
  Rigidbody* faller = floating("Faller", 0);
  Rigidbody* slowed = floating("Slowed", 3);
  Rigidbody* spun = floating("Spun", 6);
  Rigidbody* refused = floating("Refused", 9);
  Rigidbody* grown = floating("Grown", 12);
  Rigidbody* heavy = floating("Heavy", 15);
  Steps(60);  // long enough to fall asleep
  LogCapture log;

  faller->SetUseGravity(true);
  slowed->SetDrag(10);
  slowed->SetVelocity({1, 0, 0});
  spun->SetAngularDrag(10);
  spun->SetAngularVelocity(1);
  refused->SetDrag(std::numeric_limits<float>::quiet_NaN());
  grown->GetComponent<CircleCollider>()->SetRadius(1.0f);
  heavy->GetComponent<CircleCollider>()->SetDensity(4.0f);
  Steps(1);
  heavy->AddForce({0, 1, 0}, ForceMode::Impulse);  // mass of a 0.5 circle of density 4: pi
  EXPECT_LT(faller->velocity().y, 0) << "it floats on";
  EXPECT_NEAR(grown->GetComponent<CircleCollider>()->bounds().size.x, 2.0f, 1e-5f);
  EXPECT_NEAR(heavy->velocity().y, 1 / 3.14159265f, 1e-4f);
  EXPECT_LT(slowed->speed(), 0.9f) << "no drag";
  EXPECT_LT(spun->angularVelocity(), 0.9f) << "no angular drag";

  // The drag it had, then one not finite again: refused and said again.
  refused->SetDrag(0);
  Steps(1);
  refused->SetDrag(std::numeric_limits<float>::quiet_NaN());
  Steps(1);
  EXPECT_EQ(log.Count("Rigidbody on Refused: refused a drag nan or angular drag 0.05 that is not a finite amount of at "
                      "least 0"),
            2);
}

TEST_F(PhysicsBodyTest, KinematicAndGravityFlagsTakeEffectAtTheNextStep) {
  Rigidbody* ball = MakeBall("Ball", {0, 5});
  Steps(10);
  EXPECT_LT(ball->velocity().y, -1);

  ball->SetKinematic(true);  // frozen where it is, as a piece at game over
  Steps(1);
  float y = ball->position().y;
  Steps(10);
  EXPECT_EQ(ball->position().y, y);
  ball->AddForce({0, 100, 0}, ForceMode::Impulse);
  Steps(1);
  EXPECT_EQ(ball->position().y, y);

  ball->SetKinematic(false);
  ball->SetUseGravity(false);
  Steps(10);
  EXPECT_EQ(ball->position().y, y);  // back under physics at rest, floating
  ball->AddForce({0, 2, 0}, ForceMode::Impulse);  // mass of a 0.5 circle: pi / 4
  Steps(1);
  EXPECT_NEAR(ball->velocity().y, 2 / (0.25f * 3.14159265f), 1e-3f);
}

TEST_F(PhysicsBodyTest, BodyLeavesTheWorldWithItsObjectAndLeavesItsCollidersBehindWhenSwitchedOff) {
  MakeBox();
  Rigidbody* ball = MakeBall("Ball", {0, 2});
  Steps(5);
  std::vector<Collider*> found;
  EXPECT_EQ(Physics::OverlapCircleAll({0, 2}, 0.1f, found).size(), 1u);

  ball->gameObject()->SetActive(false);
  EXPECT_TRUE(Physics::OverlapCircleAll({0, 2}, 0.6f, found).empty());
  Steps(5);
  ball->gameObject()->transform().SetLocalPosition({1, 3, 0});
  ball->gameObject()->SetActive(true);
  EXPECT_EQ(Physics::OverlapCircleAll({1, 3}, 0.1f, found).size(), 1u);

  // Without its body the collider stays as a fixed shape that others land on.
  ball->SetEnabled(false);
  Rigidbody* other = MakeBall("Other", {1, 5}, 0.3f);
  Steps(90);
  EXPECT_NEAR(ball->transform()->position().y, 3, 1e-5f);
  EXPECT_NEAR(other->position().y, 3.8f, 0.03f);
  ball->SetEnabled(true);
  Steps(90);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
}

struct HingeCase {
  const char* name;
  Vec3 axis;
  bool turns;
};

class PhysicsHinge : public PhysicsTest, public ::testing::WithParamInterface<HingeCase> {};

// An arm 2 long hinged to the world at its left end, level at the start.
TEST_P(PhysicsHinge, ZeroAxisHoldsTheArmAndAnAxisAboutZLetsItSwing) {
  GameObject* arm = Make("Arm");
  arm->transform().SetLocalPosition({1, 3, 0});
  arm->AddComponent<Rigidbody>();
  arm->AddComponent<BoxCollider>()->SetSize({2, 0.2f});
  auto* hinge = arm->AddComponent<HingeJoint>();
  hinge->anchor = {-1, 0, 0};
  hinge->axis = GetParam().axis;
  Steps(60);

  float angle = AngleDegrees(arm->transform().rotation());
  if (GetParam().turns) {
    EXPECT_LT(angle, -30.0f);
  } else {
    EXPECT_NEAR(angle, 0.0f, 1.0f);
    EXPECT_NEAR(arm->transform().position().y, 3, 0.05f);
  }
  // The pivot stays where it was.
  Vec3 pivot = arm->transform().TransformPoint({-1, 0, 0});
  EXPECT_NEAR(pivot.x, 0, 0.02f);
  EXPECT_NEAR(pivot.y, 3, 0.02f);

  // Freed (or locked) while running.
  hinge->axis = GetParam().turns ? Vec3(0) : Vec3(0, 0, 1);
  float before = AngleDegrees(arm->transform().rotation());
  Steps(30);
  float after = AngleDegrees(arm->transform().rotation());
  if (GetParam().turns) EXPECT_NEAR(after, before, 1.0f);
  else EXPECT_LT(after, before - 30.0f);
}

INSTANTIATE_TEST_SUITE_P(Axis, PhysicsHinge,
                         ::testing::Values(HingeCase{"Free", {0, 0, 1}, true}, HingeCase{"Zero", {0, 0, 0}, false},
                                           HingeCase{"AboutX", {1, 0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodyTest, LockedHingeHoldsTwoBodiesTogetherAsTheyFall) {
  MakeBox(4);
  GameObject* root = Make("Root");
  root->transform().SetLocalPosition({0, 3, 0});
  auto* rootBody = root->AddComponent<Rigidbody>();
  root->AddComponent<CircleCollider>()->SetRadius(0.5f);
  GameObject* limb = Make("Limb", root);
  limb->transform().SetLocalPosition({0.8f, 0.3f, 0});
  limb->AddComponent<Rigidbody>();
  limb->AddComponent<CircleCollider>()->SetRadius(0.3f);
  auto* hinge = limb->AddComponent<HingeJoint>();
  hinge->connectedBody = rootBody;
  hinge->axis = Vec3(0);
  Steps(120);

  EXPECT_NEAR(hinge->angle(), 0.0f, glm::radians(1.0f));
  EXPECT_NEAR(limb->transform().localPosition().x, 0.8f, 0.02f);
  EXPECT_NEAR(limb->transform().localPosition().y, 0.3f, 0.02f);
}

TEST_F(PhysicsBodyTest, TemplateBodyIsOnlyADefinitionAndItsCopyIsAWorkingBody) {
  MakeBox(3);
  auto piece = MakeTemplate("Piece");
  piece->AddComponent<Rigidbody>();
  piece->AddComponent<CircleCollider>()->SetRadius(0.5f);
  GameObject* limb = piece->CreateChild("Limb");
  limb->transform().SetLocalPosition({0.7f, 0, 0});
  limb->AddComponent<Rigidbody>();
  limb->AddComponent<CircleCollider>()->SetRadius(0.2f);
  auto* hinge = limb->AddComponent<HingeJoint>();
  hinge->connectedBody = piece->GetComponent<Rigidbody>();
  Steps(2);
  std::vector<Collider*> found;
  EXPECT_TRUE(Physics::OverlapCircleAll({0, 0}, 10, found).size() == 3u);  // the walls only

  GameObject* copy = Instantiate(*piece, {0, 3, 0}, kIdentityRotation);
  ASSERT_NE(copy, nullptr);
  auto* copyHinge = copy->FindDescendant("Limb")->GetComponent<HingeJoint>();
  EXPECT_EQ(copyHinge->connectedBody, copy->GetComponent<Rigidbody>());
  Steps(120);
  EXPECT_NEAR(copy->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::distance(copy->transform().position(), copy->FindDescendant("Limb")->transform().position()), 0.7f,
              0.02f);
  EXPECT_EQ(Physics::OverlapCircleAll({0, 0}, 10, found).size(), 5u);

  Destroy(copy);
  Steps(1);
  EXPECT_EQ(Physics::OverlapCircleAll({0, 0}, 10, found).size(), 3u);
  Steps(10);  // the world steps on without it
}

}  // namespace
}  // namespace engine

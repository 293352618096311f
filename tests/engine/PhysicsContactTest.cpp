#include <gtest/gtest.h>

#include "tests/engine/PhysicsFixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PhysicsContactTest = PhysicsTest;

// A static floor, then a piece whose body sits on its root and whose collider is on a child.
TEST_F(PhysicsContactTest, EnterOnceThenStayEveryStepAwakeToBothTheColliderAndTheBodyObject) {
  GameObject* floor = Make("Floor");
  floor->layer = LayerMask::NameToLayer("Walls");
  floor->transform().SetLocalPosition({0, -0.5f, 0});
  auto* floorCollider = floor->AddComponent<BoxCollider>();
  floorCollider->size = {4, 1};
  ContactProbe* floorProbe = Watch(floor);
  GameObject* piece = Make("Piece");
  piece->transform().SetLocalPosition({0, 0.9f, 0});
  auto* body = piece->AddComponent<Rigidbody>();
  ContactProbe* pieceProbe = Watch(piece);
  GameObject* part = Make("Part", piece);
  auto* partCollider = part->AddComponent<CircleCollider>();
  ContactProbe* partProbe = Watch(part);

  // Reported after the step: the world is free to change and the transforms are written.
  partProbe->onEnter = [&](const Collision&) {
    EXPECT_EQ(piece->transform().position(), body->position());
    GameObject* extra = Make("Extra");
    extra->transform().SetLocalPosition({3, 3, 0});
    extra->AddComponent<Rigidbody>();
    extra->AddComponent<CircleCollider>();
  };
  while (floorProbe->enters == 0 && Time::frameCount() < 60) Steps(1);
  EXPECT_THAT(Take(), ElementsAre("Floor.Enter(Part)", "Part.Enter(Floor)", "Piece.Enter(Floor)"));
  partProbe->onEnter = nullptr;
  Steps(2);
  EXPECT_THAT(Take(), ElementsAre("Floor.Stay(Part)", "Part.Stay(Floor)", "Piece.Stay(Floor)", "Floor.Stay(Part)",
                                  "Part.Stay(Floor)", "Piece.Stay(Floor)"));

  const Collision& up = partProbe->lastEnter;
  EXPECT_EQ(up.collider, floorCollider);
  EXPECT_EQ(up.gameObject, floor);
  EXPECT_EQ(up.rigidbody, nullptr);
  ASSERT_GE(up.contactCount, 1);
  EXPECT_NEAR(up.GetContact(0).normal.y, 1.0f, 1e-4f);  // pushes the piece up
  EXPECT_NEAR(up.GetContact(0).point.y, 0.0f, 0.02f);
  EXPECT_GT(up.relativeVelocity.y, 0.5f);  // the floor comes at the falling piece
  EXPECT_EQ(pieceProbe->lastEnter.collider, floorCollider);
  const Collision& down = floorProbe->lastEnter;
  EXPECT_EQ(down.collider, partCollider);
  EXPECT_EQ(down.rigidbody, body);
  EXPECT_NEAR(down.GetContact(0).normal.y, -1.0f, 1e-4f);

  // Resting and asleep, the pair still touches but has nothing new to say; woken, it reports
  // every step again.
  Steps(120);
  Take();
  Steps(1);
  EXPECT_THAT(Take(), ElementsAre());
  body->SetVelocity({0.1f, 0, 0});
  Steps(1);
  EXPECT_THAT(Take(), ElementsAre("Floor.Stay(Part)", "Part.Stay(Floor)", "Piece.Stay(Floor)"));
}

TEST_F(PhysicsContactTest, TriggerReportsEnterOnBothSidesAndStopsNothing) {
  MakeBox();
  GameObject* zone = Make("Zone");
  zone->transform().SetLocalPosition({0, 2, 0});
  auto* zoneCollider = zone->AddComponent<BoxCollider>();
  zoneCollider->isTrigger = true;
  zoneCollider->size = {4, 1};
  Watch(zone);
  Rigidbody* ball = MakeBall("Ball", {0, 4}, 0.3f);
  Watch(ball->gameObject());
  Steps(120);
  Journal zoneReports;
  for (const std::string& line : Take())
    if (line.find("Zone") != std::string::npos) zoneReports.push_back(line);
  EXPECT_THAT(zoneReports, ElementsAre("Zone.Trigger(Ball)", "Ball.Trigger(Zone)"));
  EXPECT_NEAR(ball->position().y, 0.3f, 0.02f);  // only the floor stops it
}

struct DeactivationCase {
  const char* name;
  bool reactivate;  // as a pool hands the same object out again at once
};

class PhysicsDeactivatedInDelivery : public PhysicsTest, public ::testing::WithParamInterface<DeactivationCase> {};

// Two balls land on the floor in the same step; the first one's reaction switches the second off.
TEST_P(PhysicsDeactivatedInDelivery, LaterReportsOfThatObjectAreDropped) {
  GameObject* floor = Make("Floor");
  floor->transform().SetLocalPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {10, 1};
  Watch(floor);
  Rigidbody* first = MakeBall("First", {-1, 0.49f});
  Rigidbody* second = MakeBall("Second", {1, 0.49f});
  ContactProbe* firstProbe = Watch(first->gameObject());
  ContactProbe* secondProbe = Watch(second->gameObject());
  firstProbe->onEnter = [&](const Collision&) {
    second->gameObject()->SetActive(false);
    if (GetParam().reactivate) second->gameObject()->SetActive(true);
  };
  Steps(1);
  EXPECT_THAT(Take(), ElementsAre("Floor.Enter(First)", "First.Enter(Floor)"));
  EXPECT_EQ(secondProbe->enters, 0);

  firstProbe->onEnter = nullptr;
  Steps(1);
  if (GetParam().reactivate) {
    // Back in the world as a new arrival.
    EXPECT_THAT(Take(), ElementsAre("Floor.Stay(First)", "First.Stay(Floor)", "Floor.Enter(Second)", "Second.Enter(Floor)"));
  } else {
    EXPECT_THAT(Take(), ElementsAre("Floor.Stay(First)", "First.Stay(Floor)"));
    std::vector<Collider*> found;
    EXPECT_TRUE(Physics::OverlapCircleAll({1, 0.5f}, 0.1f, found).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Reaction, PhysicsDeactivatedInDelivery,
                         ::testing::Values(DeactivationCase{"Deactivate", false}, DeactivationCase{"DeactivateAndReuse", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContactTest, OnceTheColliderLeavesTheRestOfItsObjectHearsNothing) {
  MakeBox();
  Rigidbody* ball = MakeBall("Ball", {0, 0.49f});
  auto* collider = ball->GetComponent<CircleCollider>();
  Watch(ball->gameObject())->onEnter = [&](const Collision&) { collider->SetEnabled(false); };
  Watch(ball->gameObject());
  Steps(1);
  EXPECT_THAT(Take(), ElementsAre("Ball.Enter(Floor)"));
  Steps(30);  // falls through, its collider off
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_LT(ball->position().y, 0.0f);
}

TEST_F(PhysicsContactTest, IgnoredLayersPassThroughEachOther) {
  MakeBox();
  int walls = LayerMask::NameToLayer("Walls");
  int pieces = LayerMask::NameToLayer("Pieces");
  world().IgnoreLayerCollision(pieces, walls);
  EXPECT_TRUE(world().GetIgnoreLayerCollision(walls, pieces));
  Rigidbody* ghost = MakeBall("Ghost", {0, 1});
  ghost->gameObject()->layer = pieces;
  Rigidbody* ball = MakeBall("Ball", {1, 1}, 0.4f);
  Steps(60);
  EXPECT_LT(ghost->position().y, -2);
  EXPECT_NEAR(ball->position().y, 0.4f, 0.02f);

  world().IgnoreLayerCollision(pieces, walls, false);
  EXPECT_FALSE(world().GetIgnoreLayerCollision(walls, pieces));
  ghost->transform()->SetPosition({-1, 1, 0});
  Steps(60);
  EXPECT_NEAR(ghost->position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace engine

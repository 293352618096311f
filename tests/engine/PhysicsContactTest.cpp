#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
  floorCollider->SetSize({4, 1});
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
  zoneCollider->SetTrigger(true);
  zoneCollider->SetSize({4, 1});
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
  floor->AddComponent<BoxCollider>()->SetSize({10, 1});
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

// The second component is added by the first one's reaction, on the same object: it hears the
// contact that is being told, and every one after.
TEST_F(PhysicsContactTest, AComponentAddedInAReactionHearsTheContactBeingTold) {
  MakeBox();
  Rigidbody* ball = MakeBall("Ball", {0, 0.49f});
  bool added = false;
  Watch(ball->gameObject())->onEnter = [&](const Collision&) {
    if (!added) Watch(ball->gameObject());
    added = true;
  };
  Steps(1);
  EXPECT_THAT(Take(), ElementsAre("Ball.Enter(Floor)", "Ball.Enter(Floor)"));
  Steps(1);
  EXPECT_THAT(Take(), ElementsAre("Ball.Stay(Floor)", "Ball.Stay(Floor)"));
}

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

// A pile of balls kept awake, churned every few steps (bodies turned kinematic and back,
// colliders and objects switched off and on, a collider turned into a trigger, a layer ignored,
// a ball lifted out of the pile). After every step: each pair that clearly touched where the step
// began reports exactly one of Enter and Stay, no pair that was clearly apart (nor a trigger)
// reports Stay, and the reports come ordered by the pair's older collider, then its younger.
TEST_F(PhysicsContactTest, EveryTouchingPairReportsOnceEveryStepInColliderOrder) {
  constexpr float kHalfWidth = 1.5f, kRadius = 0.3f, kSkin = 0.01f, kMargin = 0.01f;
  MakeBox(kHalfWidth);  // Floor, Left, Right: the oldest colliders
  int pieces = LayerMask::NameToLayer("Pieces");
  std::vector<Rigidbody*> balls;
  std::map<std::string, int> age = {{"Floor", 0}, {"Left", 1}, {"Right", 2}};
  for (int i = 0; i < 16; ++i) {
    std::string name = "Ball" + std::to_string(i);
    age[name] = 3 + i;
    balls.push_back(MakeBall(name, {-1.2f + 0.8f * static_cast<float>(i % 4) + 0.05f * static_cast<float>(i / 4),
                                    0.4f + 0.7f * static_cast<float>(i / 4)},
                             kRadius));
    Watch(balls.back()->gameObject());
  }
  balls[5]->gameObject()->layer = pieces;
  auto colliderOf = [&](int i) { return balls[static_cast<size_t>(i)]->GetComponent<CircleCollider>(); };
  // Balls that collide as usual this step, seen from where the step begins.
  std::vector<bool> plain(balls.size(), true);
  bool ignored = false;
  struct Churn {
    int step;
    std::function<void()> act;
  };
  std::vector<Churn> churn;
  auto every = [&](int first, int period, std::function<void()> act) {
    for (int step = first; step < 300; step += period) churn.push_back({step, act});
  };
  every(40, 60, [&] { balls[1]->SetKinematic(true); });
  every(55, 60, [&] { balls[1]->SetKinematic(false); });
  every(45, 50, [&] { colliderOf(6)->SetEnabled(false); });
  every(52, 50, [&] { colliderOf(6)->SetEnabled(true); });
  every(50, 40, [&] { balls[9]->gameObject()->SetActive(false); });
  every(57, 40, [&] { balls[9]->gameObject()->SetActive(true); });
  every(60, 70, [&] { colliderOf(12)->SetTrigger(true); });
  every(75, 70, [&] { colliderOf(12)->SetTrigger(false); });
  every(65, 30, [&] {
    ignored = !ignored;
    world().IgnoreLayerCollision(pieces, LayerMask::NameToLayer("Walls"), ignored);
  });
  every(70, 45, [&] { balls[14]->transform()->SetPosition({0.1f, 3.2f, 0}); });

  for (int step = 0; step < 300; ++step) {
    std::vector<Vec2> at;
    for (Rigidbody* b : balls) at.emplace_back(b->position());
    std::fill(plain.begin(), plain.end(), true);
    for (const Churn& c : churn)
      if (c.step == step) c.act();
    // Churned balls this step or still out of the usual: left out of what must be reported.
    for (size_t i : {1u, 6u, 9u, 12u, 14u}) plain[i] = false;
    for (Rigidbody* b : balls) b->SetVelocity(b->velocity() + Vec3(0.0f, 1e-3f, 0.0f));  // no one sleeps
    Steps(1);

    // Each ball's gap to the others and to the walls (negative: overlapping, less the skin of
    // the walls' boxes).
    auto gap = [&](const std::string& x, const std::string& y) {
      int i = age.at(x) - 3, j = age.at(y) - 3;
      Vec2 p = at[static_cast<size_t>(i)];
      if (j >= 0) return glm::length(p - at[static_cast<size_t>(j)]) - 2 * kRadius;
      if (y == "Floor") return p.y - kRadius - kSkin;
      if (y == "Left") return p.x + kHalfWidth - kRadius - kSkin;
      return kHalfWidth - p.x - kRadius - kSkin;
    };
    std::map<std::pair<std::string, std::string>, std::string> heard;
    std::pair<int, int> last{-1, -1};
    for (const std::string& line : Take()) {
      std::string self = line.substr(0, line.find('.'));
      std::string kind = line.substr(line.find('.') + 1, line.find('(') - line.find('.') - 1);
      std::string other = line.substr(line.find('(') + 1, line.size() - line.find('(') - 2);
      std::pair<int, int> key = std::minmax(age.at(self), age.at(other));
      EXPECT_LE(last, key) << "step " << step << ": " << line;
      last = key;
      std::string& said = heard[{self, other}];
      EXPECT_TRUE(said.empty()) << "step " << step << ": " << line << " after " << said;
      said = kind;
      if (kind == "Stay") {
        EXPECT_LE(gap(self, other), kMargin) << "step " << step << ": " << line;
        bool trigger = colliderOf(12)->isTrigger() && (self == "Ball12" || other == "Ball12");
        EXPECT_FALSE(trigger) << "step " << step << ": " << line;  // a trigger only ever enters
      }
    }
    for (size_t i = 0; i < balls.size(); ++i) {
      if (!plain[i]) continue;
      std::string self = balls[i]->gameObject()->name;
      for (const auto& [other, otherAge] : age) {
        if (other == self || (otherAge >= 3 && !plain[static_cast<size_t>(otherAge - 3)])) continue;
        if (otherAge < 3 && i == 5 && ignored) continue;
        if (gap(self, other) < -kMargin) {
          EXPECT_TRUE(heard.contains({self, other})) << "step " << step << ": " << self << " touches " << other;
        }
      }
    }
  }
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

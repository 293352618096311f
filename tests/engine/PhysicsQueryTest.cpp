/*
 * Checks ray and circle queries against one fixed layout of colliders, and the mapping between
 * layer names and bit masks. The fixture's constructor builds the layout, and two parameterised
 * suites run tables of queries over it through the static Physics functions, comparing the names
 * and geometry that come back. No test here takes a physics step, so a query has to pick up new,
 * moved or switched-off colliders by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/PhysicsFixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// The box of walls; a circle on Default at (0, 1), a box on Pieces at (1, 0.5) and a trigger
// circle at (-1, 1), none of them with a body.
class PhysicsQueryTest : public PhysicsTest {
 protected:
  PhysicsQueryTest() {
    // The walls come first, which makes them the oldest colliders; the overlap table relies on
    // this where it lists Floor before Zone.
    MakeBox();
    GameObject* circle = Make("Circle");
    circle->transform().SetLocalPosition({0, 1, 0});
    circle->AddComponent<CircleCollider>()->SetRadius(0.5f);
    GameObject* block = Make("Block");
    block->layer = LayerMask::NameToLayer("Pieces");
    block->transform().SetLocalPosition({1, 0.5f, 0});
    // Spans x 0.7 to 1.3 and y 0.2 to 0.8, the edges that the expected hits are worked out from.
    block->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f});
    GameObject* zone = Make("Zone");
    zone->transform().SetLocalPosition({-1, 1, 0});
    auto* trigger = zone->AddComponent<CircleCollider>();
    trigger->SetRadius(0.3f);
    trigger->SetTrigger(true);
  }
};

struct RayCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  std::uint32_t mask;
  const char* hitObject;  // null: no hit
  // Point, normal and distance are compared only when a hit is expected, so rows without one leave
  // them blank.
  Vec3 point;
  Vec3 normal;
  float distance;
};

const std::uint32_t kAll = LayerMask::kEverything;
const std::uint32_t kWalls = LayerMask::GetMask("Walls");
const std::uint32_t kNotDefault = ~LayerMask::GetMask("Default");
const float kFar = PhysicsWorld::kInfinity;

class PhysicsRaycast : public PhysicsQueryTest, public ::testing::WithParamInterface<RayCase> {};

// The reported distance is in world units whatever the length of the direction: MaskedToWalls uses
// (0, -2, 0) and still expects 5 from y = 5 down to the floor.
TEST_P(PhysicsRaycast, NearestHitInTheLayout) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
  if (!c.hitObject) {
    EXPECT_FALSE(found);
    return;
  }
  // Stops here on a miss, because the next line follows hit.collider.
  ASSERT_TRUE(found);
  EXPECT_EQ(hit.collider->gameObject()->name, c.hitObject);
  EXPECT_NEAR(glm::distance(hit.point, c.point), 0.0f, 1e-3f) << hit.point.x << ", " << hit.point.y;
  EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
}

// A ray in the plane hits the outline: from y = 5 down to the circle's top at 1 + 0.5 = 1.5 is
// 3.5, and a reach of 3 ends at y = 2, short of it. A ray with depth hits whatever lies where it
// crosses z = 0, with the normal facing back along z even when the ray slants. The camera case
// goes from (0, 0, -10) to (1, 0.5, 0), a length of sqrt(1 + 0.25 + 100).
INSTANTIATE_TEST_SUITE_P(
    Layout, PhysicsRaycast,
    ::testing::Values(
        RayCase{"DownOntoTheCircle", {0, 5, 0}, {0, -1, 0}, kFar, kAll, "Circle", {0, 1.5f, 0}, {0, 1, 0}, 3.5f},
        RayCase{"MaskedToWalls", {0, 5, 0}, {0, -2, 0}, kFar, kWalls, "Floor", {0, 0, 0}, {0, 1, 0}, 5},
        RayCase{"TriggersAreHit", {-1, 5, 0}, {0, -1, 0}, kFar, kAll, "Zone", {-1, 1.3f, 0}, {0, 1, 0}, 3.7f},
        RayCase{"TooShort", {0, 5, 0}, {0, -1, 0}, 3, kAll, nullptr, {}, {}, 0},
        RayCase{"Sideways", {-1.9f, 0.3f, 0}, {1, 0, 0}, kFar, kAll, "Block", {0.7f, 0.3f, 0}, {-1, 0, 0}, 2.6f},
        RayCase{"OutOfTheBox", {0, 5, 0}, {0, 1, 0}, kFar, kAll, nullptr, {}, {}, 0},
        RayCase{"ThroughThePlane", {0, 1.2f, -10}, {0, 0, 1}, kFar, kAll, "Circle", {0, 1.2f, 0}, {0, 0, -1}, 10},
        RayCase{"FromAPerspectiveCamera", {0, 0, -10}, {1, 0.5f, 10}, kFar, kAll, "Block", {1, 0.5f, 0}, {0, 0, -1},
                std::sqrt(101.25f)},
        RayCase{"CrossingMaskedOut", {0, 1.2f, -10}, {0, 0, 1}, kFar, kNotDefault, nullptr, {}, {}, 0},
        RayCase{"CrossingBeyondReach", {0, 1.2f, -10}, {0, 0, 1}, 9, kAll, nullptr, {}, {}, 0},
        RayCase{"PointingAwayFromThePlane", {0, 1.2f, -10}, {0, 0, -1}, kFar, kAll, nullptr, {}, {}, 0},
        RayCase{"CrossingInEmptySpace", {0, 3, -10}, {0, 0, 1}, kFar, kAll, nullptr, {}, {}, 0},
        RayCase{"NoDirection", {0, 5, 0}, {0, 0, 0}, kFar, kAll, nullptr, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct OverlapCase {
  const char* name;
  Vec2 center;
  float radius;
  std::uint32_t mask;
  std::vector<std::string> found;  // oldest first
};

class PhysicsOverlap : public PhysicsQueryTest, public ::testing::WithParamInterface<OverlapCase> {};

// The names are compared as a list, so the order of the results counts as well as which colliders
// are found.
TEST_P(PhysicsOverlap, CollidersTouchingTheCircle) {
  const OverlapCase& c = GetParam();
  std::vector<std::string> names;
  std::vector<Collider*> found;
  for (Collider* collider : Physics::OverlapCircleAll(c.center, c.radius, found, c.mask))
    names.push_back(collider->gameObject()->name);
  EXPECT_EQ(names, c.found);
}

// JustShort reaches down to 2.1 - 0.59 = 1.51, just above the circle's top at 1.5. In
// TriggerAndFloor the circle at (0, 1) is about 1.118 away, just over the two radii's sum of 1.1.
// NoRadius finds nothing although its centre lies inside a collider.
INSTANTIATE_TEST_SUITE_P(
    Layout, PhysicsOverlap,
    ::testing::Values(OverlapCase{"CircleAndBlock", {0.5f, 0.8f}, 0.6f, kAll, {"Circle", "Block"}},
                      OverlapCase{"MaskedToDefault", {0.5f, 0.8f}, 0.6f, LayerMask::GetMask("Default"), {"Circle"}},
                      OverlapCase{"TriggerAndFloor", {-1, 0.5f}, 0.6f, kAll, {"Floor", "Zone"}},
                      OverlapCase{"JustShort", {0, 2.1f}, 0.59f, kAll, {}},
                      OverlapCase{"NoRadius", {0, 1}, 0, kAll, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueryTest, QueriesSeeWhatCodeDidSinceTheLastStep) {
  GameObject* circle = FindObject("Circle");
  circle->GetComponent<CircleCollider>()->SetEnabled(false);
  std::vector<Collider*> found;
  EXPECT_TRUE(Physics::OverlapCircleAll({0, 1}, 0.1f, found).empty());
  circle->GetComponent<CircleCollider>()->SetEnabled(true);
  circle->transform().SetLocalPosition({0, 2.5f, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  // Centre 2.5 plus radius 0.5; the old position would have given 1.5.
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f);
}

TEST(PhysicsLayerMask, NamesAndMasks) {
  Runtime runtime;  // hears the log lines
  LogCapture log;
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::LayerToName(LayerMask::NameToLayer("Walls")), "Walls");
  EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(LayerMask::GetMask("Walls", std::string("Pieces")),
            (1u << LayerMask::NameToLayer("Walls")) | (1u << LayerMask::NameToLayer("Pieces")));
  // An unknown name adds no bit: the -1 that NameToLayer gives for it must not end up as a shift.
  // It is logged instead.
  EXPECT_EQ(LayerMask::GetMask("Walls", "Nowhere"), LayerMask::GetMask("Walls"));
  EXPECT_TRUE(log.Contains("LayerMask: no layer is named 'Nowhere'"));
}

}  // namespace
}  // namespace engine

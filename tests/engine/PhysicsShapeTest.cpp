/*
 * Checks that a collider's shape follows its object's scale, whether set at once, run by a tween
 * or taken down to zero, and which polygon outlines count as shapes. The scaling tests let a ball
 * settle on the floor, change its size, then read its rest height and its count of Enter reports,
 * which would rise if the resized collider came back as a new arrival. The zero-scale and polygon
 * tests use a raycast to ask whether the shape is in the world.
 */
#include <gtest/gtest.h>

#include "engine/physics/PolygonCollider.h"
#include "engine/tween/TweenShortcuts.h"
#include "tests/engine/PhysicsFixture.h"

namespace engine {
namespace {

using PhysicsShapeTest = PhysicsTest;

struct ScaleCase {
  const char* name;
  bool colliderOnChild;  // the collider sits on a child of the scaled body
};

class PhysicsScale : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(PhysicsScale, ColliderGrowsWithItsObjectAndKeepsItsContact) {
  MakeBox(4);
  GameObject* piece = Make("Piece");
  piece->transform().SetLocalPosition({0, 0.5f, 0});
  auto* body = piece->AddComponent<Rigidbody>();
  // On a child, the collider gets the scale only through its parent, while the body and the probe
  // stay on the piece.
  GameObject* holder = GetParam().colliderOnChild ? Make("Part", piece) : piece;
  auto* circle = holder->AddComponent<CircleCollider>();
  ContactProbe* probe = Watch(piece);
  Steps(30);
  // Without exactly one Enter before the scaling, the same count afterwards would prove nothing.
  ASSERT_EQ(probe->enters, 1);
  EXPECT_NEAR(circle->bounds().size.x, 1.0f, 1e-5f);

  // The radius goes from 0.5 to 1 with the centre still at 0.5, so the ball starts half a unit
  // deep in the floor and has to be pushed up to y = 1.
  piece->transform().SetLocalScale(Vec3(2.0f));
  Steps(60);
  EXPECT_NEAR(body->position().y, 1.0f, 0.02f);  // the larger ball rests higher
  EXPECT_NEAR(circle->bounds().size.x, 2.0f, 1e-5f);
  EXPECT_EQ(probe->enters, 1) << "growing is not a new contact";
}

INSTANTIATE_TEST_SUITE_P(Where, PhysicsScale,
                         ::testing::Values(ScaleCase{"OnBody", false}, ScaleCase{"OnChild", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsShapeTest, ScaleTweenGrowsTheColliderAsItRuns) {
  MakeBox(4);
  Rigidbody* ball = MakeBall("Ball", {0, 0.25f});
  // Radius 0.5 at scale 0.5 is 0.25, so the ball starts at its rest height.
  ball->transform()->SetLocalScale(Vec3(0.5f));
  ContactProbe* probe = Watch(ball->gameObject());
  Steps(30);
  ASSERT_NEAR(ball->position().y, 0.25f, 0.02f);
  int enters = probe->enters;

  // Half a second at 60 steps per second is the 30 frames of the loop below.
  DOScale(*ball->transform(), 1.0f, 0.5f);
  float lastY = ball->position().y;
  for (int frame = 0; frame < 30; ++frame) {
    Steps(1);
    float y = ball->position().y;
    // The ball may only rise as it grows; a dip would mean it lost the floor for a frame.
    EXPECT_GE(y, lastY) << "frame " << frame;
    lastY = y;
  }
  Steps(30);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
  EXPECT_EQ(probe->enters, enters) << "growing is not a new contact";
}

TEST_F(PhysicsShapeTest, ShapeShrunkToNothingLeavesTheWorldUntilItGrowsBack) {
  Rigidbody* ball = MakeBall("Ball", {0, 0});
  // Keeps the ball at the origin, where the rays along z look for it.
  ball->SetUseGravity(false);
  RaycastHit hit;
  ball->transform()->SetLocalScale(Vec3(0.0f));
  Steps(1);
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(ball->GetComponent<CircleCollider>()->bounds().size, Vec3(0.0f));
  ball->transform()->SetLocalScale(Vec3(1.0f));
  // No step runs after the scale is restored, so the raycast itself has to bring the shape back.
  EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
}

struct PolygonCase {
  const char* name;
  std::vector<Vec2> points;
  bool usable;
};

class PhysicsPolygon : public PhysicsTest, public ::testing::WithParamInterface<PolygonCase> {};

// The outline is doubled in x and lifted by 1, so a top point at 0.5 ends at 1.5 and a width of 1
// becomes 2. The ray runs at x = 0.05, just beside the apex at x = 0.
TEST_P(PhysicsPolygon, ConvexOutlinesOfThreeToEightPointsAreShapes) {
  LogCapture log;
  GameObject* o = Make("Shape");
  o->transform().SetLocalPosition({0, 1, 0});
  o->transform().SetLocalScale({2, 1, 1});
  auto* polygon = o->AddComponent<PolygonCollider>();
  polygon->SetPoints(GetParam().points);
  Steps(1);
  RaycastHit hit;
  EXPECT_EQ(Physics::Raycast({0.05f, 5, 0}, {0, -1, 0}, hit), GetParam().usable);
  if (GetParam().usable) {
    EXPECT_NEAR(polygon->bounds().max().y, 1.5f, 1e-4f);  // unscaled in y
    EXPECT_NEAR(polygon->bounds().size.x, 2.0f, 1e-4f);   // x doubled
  }
  size_t count = GetParam().points.size();
  std::string complaint = "Collider on Shape has " + std::to_string(count) + " points; a polygon takes 3 to 8";
  // Only a wrong number of points brings this message, and only once. Collinear has three points,
  // so it is unusable without this complaint.
  EXPECT_EQ(log.Count(complaint), count < 3 || count > 8 ? 1 : 0);
}

// The fourth point of the concave outline lies inside the triangle of the other three, so its hull
// is that triangle. The octagon sits at the upper limit of 8 points.
INSTANTIATE_TEST_SUITE_P(
    Outline, PhysicsPolygon,
    ::testing::Values(PolygonCase{"Triangle", {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, true},
                      PolygonCase{"ConcaveCountsAsHull", {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}, {0, 0}}, true},
                      PolygonCase{"Octagon",
                                  {{0.5f, 0}, {0.35f, 0.35f}, {0, 0.5f}, {-0.35f, 0.35f}, {-0.5f, 0},
                                   {-0.35f, -0.35f}, {0, -0.5f}, {0.35f, -0.35f}},
                                  true},
                      PolygonCase{"TwoPoints", {{0, 0}, {1, 0}}, false},
                      PolygonCase{"Collinear", {{0, 0}, {0, 0.25f}, {0, 0.5f}}, false},
                      PolygonCase{"NinePoints", {{0, 0.5f}, {1, 0}, {1, 1}, {0, 2}, {-1, 1}, {-1, 0}, {0, -1}, {0.5f, -0.5f}, {-0.5f, -0.5f}},
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine

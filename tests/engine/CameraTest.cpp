/*
 * Checks the camera's conversions between world, screen and rays against each other and against
 * values worked out by hand, then how the main camera is chosen and how the safe area follows the
 * screen size. Cameras come from one fixture helper and live in the scene the core fixture loads.
 * A test that builds cameras in a loop destroys each one and runs a frame before the next, because
 * a destroyed object only goes at the end of a frame. Tests that set no size rely on a default
 * screen of 1080 by 1920.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/engine/CoreFixture.h"

namespace engine {
namespace {

class CameraTest : public CoreTest {
 protected:
  Camera* MakeCamera(bool orthographic, Vec3 position, Vec3 euler = Vec3(0)) {
    GameObject* o = Make("Camera");
    o->transform().SetPosition(position);
    o->transform().SetRotation(EulerDegrees(euler));
    auto* camera = o->AddComponent<Camera>();
    camera->orthographic = orthographic;
    return camera;
  }
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripAndAgreeWithTheDrawingMatrices) {
  struct Case {
    const char* name;
    bool orthographic;
    Vec3 position, euler;
    int width, height;
  };
  const Case cases[] = {
      {"flat phone", true, {0, -0.6f, -10}, {0, 0, 0}, 1080, 1920},
      {"flat landscape", true, {0, -0.5f, -10}, {0, 0, 0}, 1920, 1080},
      {"3d tilted", false, {0, 0.6f, -10}, {7, 0, 0}, 1080, 1920},
      {"3d turned", false, {2, 1, -11}, {7, -20, 15}, 1536, 2048},
  };
  const Vec3 points[] = {{0, 0, 0}, {2.5f, -3, 0}, {-1, 4, 2}, {0.3f, 0.2f, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen::SetSize(c.width, c.height);
    Camera* camera = MakeCamera(c.orthographic, c.position, c.euler);
    Mat4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    // Each point lies in front of each camera, so the perspective cases divide by a positive
    // clip.w.
    for (Vec3 world : points) {
      Vec3 screen = camera->WorldToScreenPoint(world);
      ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-4f);
      Vec4 clip = viewProjection * Vec4(world, 1);
      // Dividing by w gives -1 to 1 across the view, which is then mapped to pixels: 0 on a 1080
      // wide screen becomes 540.
      Vec2 drawn = (Vec2(clip) / clip.w + 1.0f) * 0.5f * Vec2(c.width, c.height);
      EXPECT_NEAR(drawn.x, screen.x, 0.05f);
      EXPECT_NEAR(drawn.y, screen.y, 0.05f);
    }
    Destroy(camera->gameObject());
    Frames(1);
  }
}

TEST_F(CameraTest, ScreenPointsLandWhereTheyShould) {
  Camera* flat = MakeCamera(true, {0, -0.6f, -10});
  // The screen centre is straight ahead, the top edge orthographicSize above it, z the depth.
  ExpectNear(flat->WorldToScreenPoint({0, -0.6f, 0}), {540, 960, 10}, 1e-3f);
  // The camera sits at y -0.6, so a top edge at 4.4 means an orthographicSize of 5. The width
  // follows from the aspect, 1080 / 1920 = 0.5625.
  ExpectNear(flat->WorldToScreenPoint({0, 4.4f, 0}), {540, 1920, 10}, 1e-3f);
  // Depth set to minus the camera's z puts a screen point on the container's plane.
  ExpectNear(flat->ScreenToWorldPoint({1080, 0, 10}), {5 * 0.5625f, -5.6f, 0}, 1e-4f);
}

TEST_F(CameraTest, RaysThroughScreenPointsCrossThePlaneAtThePointShown) {
  // Solves origin.z + t * direction.z = 0 for t, so the ray must not run parallel to the z = 0
  // plane.
  auto crossing = [](const Ray& ray) { return ray.GetPoint(-ray.origin.z / ray.direction.z); };

  Camera* straight = MakeCamera(false, {0, 0, -10});
  // The right edge at mid height, 10 units ahead: half the view's width there.
  float halfWidth = 10 * std::tan(glm::radians(30.0f)) * 0.5625f;
  // Half the height is 10 * tan(30) = 5.77, which times 0.5625 gives about 3.25.
  ExpectNear(crossing(straight->ScreenPointToRay({1080, 960})), {halfWidth, 0, 0}, 1e-4f);
  Ray centre = straight->ScreenPointToRay({540, 960});
  // The ray starts on the near plane, not at the camera's own position.
  ExpectNear(centre.origin, {0, 0, -10 + straight->nearClipPlane}, 1e-5f);
  ExpectNear(centre.direction, {0, 0, 1}, 1e-6f);
  Destroy(straight->gameObject());
  Frames(1);

  // A tap on a piece's screen point finds that piece, in either presentation.
  for (bool orthographic : {false, true}) {
    Camera* camera = MakeCamera(orthographic, {0, 0.6f, -10}, {7, 0, 0});
    for (Vec3 piece : {Vec3(0, 0, 0), Vec3(1.5f, -2, 0), Vec3(-2.2f, 3.1f, 0)}) {
      // Cutting the point to Vec2 drops its depth; the crossing recovers it only because each
      // piece lies at z = 0.
      Ray ray = camera->ScreenPointToRay(Vec2(camera->WorldToScreenPoint(piece)));
      EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
      ExpectNear(crossing(ray), piece, 1e-4f);
    }
    Destroy(camera->gameObject());
    Frames(1);
  }
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabledOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* ui = MakeCamera(true, {0, 0, -10});
  Camera* game = MakeCamera(true, {0, 0, -10});
  EXPECT_EQ(Camera::main(), ui);
  game->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), game);
  // A tagged camera on an inactive object does not count, so the choice falls back to the untagged
  // one.
  game->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), ui);
  ui->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  game->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), game);
}

TEST_F(CameraTest, SafeAreaStaysOnTheScreenAndANewSizeResetsIt) {
  Screen::SetSafeArea({-10, 100, 2000, 1700});
  // The left edge is cut to 0 and the right to 1080; 100 to 1800 already fits the height and
  // stays.
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 100, 1080, 1700}));
  Screen::SetSize(0, 500);  // refused
  EXPECT_EQ(Screen::width(), 1080);
  Screen::SetSize(1536, 2048);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1536, 2048}));
}

}  // namespace
}  // namespace engine

#include "game/boosters/ShakeScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ModesManager.h"
#include "game/match/GameManager.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

class ShakeScriptTest : public ShellTest {
 protected:
  ShakeScriptTest() {
    offs_ = GameManager::onShakeOff.Subscribe([this] { shakeOffAt.push_back(runtime.clock().time()); });
  }
  void Start() {
    LoadGameScene();
    Settle();
  }
  // A second into the scene: the container at rest and noted.
  void Settle() {
    Seconds(1);
    shake = engine::FindObjectOfType<ShakeScript>();
    ASSERT_NE(shake, nullptr);
    body = shake->rb;
    rest = body->position();
    restAngle = AngleZ();
    lidRest = shake->capac->transform().position();
  }
  float AngleZ() const { return glm::degrees(glm::eulerAngles(body->rotation()).z); }
  // Runs from the start of a shake to `t` seconds into it.
  void At(double t) {
    while (runtime.clock().time() - startedAt < t - 1e-6) Frames(1);
  }
  void BeginShake() {
    startedAt = runtime.clock().time();
    shake->OnButtonClick();
  }

  ShakeScript* shake = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::Vec3 rest{0.0f};
  float restAngle = 0;
  engine::Vec3 lidRest{0.0f};
  double startedAt = 0;
  std::vector<double> shakeOffAt;

 private:
  engine::Subscription offs_;
};

TEST_F(ShakeScriptTest, LiftsRocksAndJoltsThenPutsTheContainerBackAndReportsTheEndFromThePositionStage) {
  Start();
  BeginShake();
  EXPECT_NEAR(shake->capac->transform().position().y, lidRest.y - 1, 1e-4f);

  At(0.25);
  EXPECT_GT(body->position().y, rest.y + 0.05f);
  EXPECT_LT(body->position().y, rest.y + 0.38f);
  At(0.5);
  EXPECT_NEAR(body->position().y, rest.y + 0.4f, 0.03f);
  EXPECT_NEAR(AngleZ(), restAngle, 0.5f);

  // Ten steps of a tenth of a second, +angle and +jolt on both axes first, then back and forth.
  // The body follows its moves one physics step behind, so the turns fall a little short.
  const float angle = shake->shakeAngle, jolt = shake->posShake;
  float highest = -90, lowest = 90, right = -9, left = 9, last = AngleZ(), lastStep = 0;
  double firstTilt = 0;
  int reversals = 0;
  while (runtime.clock().time() - startedAt < 1.5) {
    Frames(1);
    float a = AngleZ() - restAngle;
    if (a > 0.8f * angle && firstTilt == 0) firstTilt = runtime.clock().time() - startedAt;
    if (float step = a - last; std::abs(step) > 1e-3f) {
      if (step * lastStep < 0) ++reversals;
      lastStep = step;
    }
    last = a;
    highest = std::max(highest, a);
    lowest = std::min(lowest, a);
    right = std::max(right, body->position().x - rest.x);
    left = std::min(left, body->position().x - rest.x);
    // The jolt runs along the diagonal, around the lifted position.
    EXPECT_NEAR(body->position().y - rest.y - 0.4f, body->position().x - rest.x, 0.25f * jolt);
  }
  EXPECT_NEAR(firstTilt, 0.6, 0.05);
  EXPECT_EQ(reversals, 9);
  EXPECT_GT(highest, 0.9f * angle);
  EXPECT_LE(highest, angle + 0.01f);
  EXPECT_LT(lowest, -0.85f * angle);
  EXPECT_GE(lowest, -angle - 0.01f);
  EXPECT_GT(right, 0.85f * jolt);
  EXPECT_LE(right, jolt + 0.01f);
  EXPECT_LT(left, -0.8f * jolt);
  EXPECT_GE(left, -jolt - 0.01f);

  // The rocking is back by 1.75 s; the jolting, the lid and the end report by 2 s.
  At(1.77);
  EXPECT_NEAR(AngleZ(), restAngle, 0.05f);
  EXPECT_GT(glm::length(body->position() - rest), 0.01f);
  EXPECT_TRUE(shakeOffAt.empty());
  At(2.02);
  ASSERT_EQ(shakeOffAt.size(), 1u);
  EXPECT_NEAR(shakeOffAt[0] - startedAt, 2.0, 0.03);
  EXPECT_LT(glm::length(shake->capac->transform().position() - lidRest), 1e-5f);
}

TEST_F(ShakeScriptTest, TheContainerReturnsToItsRestPoseAfterEveryShakeWithoutDrifting) {
  Start();
  engine::Quat afterFirst{};
  for (int i = 0; i < 4; ++i) {
    BeginShake();
    At(2.2);
    EXPECT_EQ(body->position(), rest) << "shake " << i;
    EXPECT_NEAR(AngleZ(), restAngle, 1e-5f) << "shake " << i;
    EXPECT_LT(glm::length(shake->capac->transform().position() - lidRest), 1e-5f) << "shake " << i;
    // The rotation lands on the same value every time, so nothing builds up.
    if (i == 0) afterFirst = body->rotation();
    EXPECT_EQ(body->rotation(), afterFirst) << "shake " << i;
  }
  EXPECT_EQ(shakeOffAt.size(), 4u);
}

struct StepsCase {
  int vibrato;
  int posvibrato;
  double endsAt;  // seconds from the start of the shake to its end report
  double restsAt;  // ... until both stages are back (the rocking may outlast the report)
};

class ShakeStepsTest : public ShakeScriptTest, public ::testing::WithParamInterface<StepsCase> {};

TEST_P(ShakeStepsTest, AStageWithoutStepsIsOnlyItsReturn) {
  Start();
  shake->vibrato = GetParam().vibrato;
  shake->posvibrato = GetParam().posvibrato;
  BeginShake();
  At(GetParam().endsAt - 0.05);
  EXPECT_TRUE(shakeOffAt.empty());
  At(GetParam().endsAt + 0.05);
  ASSERT_EQ(shakeOffAt.size(), 1u);
  At(GetParam().restsAt);
  EXPECT_LT(glm::length(shake->capac->transform().position() - lidRest), 1e-5f);
  EXPECT_EQ(body->position(), rest);
  EXPECT_NEAR(AngleZ(), restAngle, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Steps, ShakeStepsTest,
                         ::testing::Values(StepsCase{0, 10, 2.0, 2.1}, StepsCase{10, 0, 1.0, 1.85},
                                           StepsCase{0, 0, 1.0, 1.1}));

TEST_F(ShakeScriptTest, ABoughtShakeRunsFromTheButtonAndTheTableStaysPutIn2D) {
  Start();
  CollectablesManager::Instance->AddShakes(1);
  engine::Vec3 table = shake->masa3d->transform().position();
  Tap("PlayButton");
  Seconds(0.5f);
  Tap("ShakeButton");
  EXPECT_EQ(CollectablesManager::Instance->ReturnShakes(), 0);
  startedAt = runtime.clock().time();
  At(1.0);
  EXPECT_GT(body->position().y, rest.y + 0.2f);
  EXPECT_EQ(shake->masa3d->transform().position(), table);
  At(2.1);
  EXPECT_EQ(shakeOffAt.size(), 1u);
  EXPECT_EQ(body->position(), rest);
}

TEST_F(ShakeScriptTest, In3DTheTableDipsAndThePanelComesBackWhereItWas) {
  // A progress panel of the 3D presentation, given to the shake before it starts.
  runtime.scenes().LoadScene(kGameSceneIndex);
  auto* panel = Find("GamePanel")->CreateChild("Progression3d")->AddComponent<engine::RectTransform>();
  panel->SetAnchoredPosition(engine::Vec2(0, 140));
  engine::FindObjectOfType<ShakeScript>()->progression3d = panel;
  Settle();
  engine::Vec3 table = shake->masa3d->transform().position();
  float panelY = shake->progression3d->anchoredPosition().y;
  ModesManager::on3dOn.Raise(true);
  BeginShake();
  At(0.55);
  EXPECT_NEAR(shake->masa3d->transform().position().y, table.y - 0.5f, 1e-3f);
  EXPECT_NEAR(shake->progression3d->anchoredPosition().y, -80, 1e-3f);
  At(2.1);
  EXPECT_NEAR(shake->masa3d->transform().position().y, table.y, 1e-5f);
  EXPECT_NEAR(shake->progression3d->anchoredPosition().y, panelY, 1e-3f);
}

}  // namespace
}  // namespace game

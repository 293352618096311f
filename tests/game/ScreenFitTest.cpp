#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ModesManager.h"
#include "game/match/GameManager.h"
#include "game/shell/CameraAdjust.h"
#include "game/shell/CameraManager.h"
#include "game/shell/SafeArea.h"

namespace game {
namespace {

using engine::Screen;
using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// A scene of its own on a screen of a given size, built by the test.
class ScreenFitTest : public ::testing::Test {
 protected:
  // The scene is registered once per test, so a table of cases rebuilds it with the same `build` on each screen.
  void Build(int width, int height, const std::function<void(engine::Scene&)>& build,
             std::optional<engine::Rect> safeArea = std::nullopt) {
    Screen::SetSize(width, height);
    if (safeArea) Screen::SetSafeArea(*safeArea);
    if (!runtime.scenes().HasScene(0)) runtime.scenes().Register(0, "Fit", build);
    runtime.scenes().LoadScene(0);
    Frames(1);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(kFrame);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  engine::RectTransform* Element(engine::Scene& s, engine::GameObject* parent, const char* name, Vec2 anchor,
                                 Vec2 position) {
    auto* rect = s.CreateObject(name, parent)->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    return rect;
  }
  engine::GameObject* CanvasObject(engine::Scene& s) {
    engine::GameObject* o = s.CreateObject("Canvas");
    o->AddComponent<engine::RectTransform>();
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution(Vec2(1080, 1920));
    canvas->SetMatchWidthOrHeight(0.5f);
    return o;
  }

  engine::Runtime runtime;
};

class CameraManagerTest : public ScreenFitTest {
 protected:
  void BuildCamera(int width, int height) {
    Build(width, height, [this](engine::Scene& s) {
      engine::GameObject* o = s.CreateObject("Main Camera");
      camera = o->AddComponent<engine::Camera>();
      camera->orthographicSize = 7;
      manager = o->AddComponent<CameraManager>();
      manager->progressionCustom = Element(s, CanvasObject(s), "ProgressionCustom", Vec2(0.5f), Vec2(0, -500));
    });
  }
  Vec3 Position() const { return camera->transform()->position(); }

  engine::Camera* camera = nullptr;
  CameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, FramesEachPresentationByTheScreensAspectRatio) {
  struct Case {
    int width, height;
    bool is3d;
    float size;  // orthographic size (2D)
    Vec3 position;
    Vec2 customAt;
    float customScale;
  };
  // Our container (the manager's field) is taller and wider than the stock framings allow for: landscape screens are
  // framed on its edges, tall phones never crop its walls, and the 3D camera stands back as far as it must.
  const float landscapeSize = (4.4f + 4.8f) * 0.5f + 0.1f, tallPhoneSize = (2.7f + 0.1f) * 2340 / 1080;
  const Case cases[] = {
      {1536, 2048, false, 5, {0, -0.6f, -10}, {0, -690}, 1},                                // 3:4 tablet
      {1920, 1080, false, landscapeSize, {0, -0.2f, -10}, {-1000, -60}, 1.15f},             // landscape
      {1080, 2340, false, tallPhoneSize, {0, -0.4f, -10}, {0, -500}, 0.95f},               // 9:19.5 phone
      {1400, 2500, false, 7, {0, -0.6f, -10}, {0, -500}, 1},  // exactly 0.56: the scene's size stays
      {1080, 1920, true, 0, {0, 0.6f, -10}, {0, -500}, 1},
      {1080, 2340, true, 0, {0, 1, -11}, {0, -500}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.is3d ? " 3D" : " 2D"));
    BuildCamera(c.width, c.height);
    ModesManager::on3dOn.Raise(c.is3d);
    EXPECT_EQ(camera->orthographic, !c.is3d);
    if (c.is3d) {
      // At its stand, or straight behind it.
      EXPECT_NEAR(Position().x, c.position.x, 1e-5f);
      EXPECT_NEAR(Position().y, c.position.y, 1e-5f);
      EXPECT_LE(Position().z, c.position.z + 1e-5f);
      // Seven degrees down onto the container.
      EXPECT_NEAR(camera->transform()->forward().y, -std::sin(glm::radians(7.0f)), 1e-5f);
      EXPECT_EQ(manager->cameraPos, Position());
    } else {
      EXPECT_NEAR(glm::distance(Position(), c.position), 0, 1e-5f);
      EXPECT_FLOAT_EQ(camera->orthographicSize, c.size);
      EXPECT_FLOAT_EQ(manager->startCameraSize, c.size);
      EXPECT_EQ(camera->transform()->rotation(), engine::kIdentityRotation);
      EXPECT_EQ(manager->progressionCustom->anchoredPosition(), c.customAt);
      EXPECT_FLOAT_EQ(manager->progressionCustom->transform()->localScale().x, c.customScale);
    }
    runtime.scenes().UnloadAll();
  }
}

TEST_F(CameraManagerTest, AGameOverPullsTheCameraBackOnGameTimeAndAReviveRestoresItAtOnce) {
  BuildCamera(1080, 1920);
  ModesManager::on3dOn.Raise(false);
  const float start = camera->orthographicSize, end = start + manager->sclDistance;

  GameManager::onGameStateChanged.Raise(GameState::Gameover);
  Seconds(manager->changeDuration * 0.5f);
  // A frozen clock (an ad on screen) holds the motion; the frame under way still lands.
  runtime.clock().timeScale = 0;
  Frames(1);
  float halfway = camera->orthographicSize;
  EXPECT_GT(halfway, start);
  EXPECT_LT(halfway, end);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, halfway);
  runtime.clock().timeScale = 1;

  // Revived in the middle: back at once, and the stopped motion moves it no further.
  GameManager::onGameStateChanged.Raise(GameState::Revive);
  EXPECT_FLOAT_EQ(camera->orthographicSize, start);
  Seconds(manager->changeDuration);
  EXPECT_FLOAT_EQ(camera->orthographicSize, start);

  // Lost again and revived after the motion ended.
  GameManager::onGameStateChanged.Raise(GameState::Gameover);
  Seconds(manager->changeDuration + 0.2f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, end);
  GameManager::onGameStateChanged.Raise(GameState::Revive);
  EXPECT_FLOAT_EQ(camera->orthographicSize, start);

  // In 3D the camera moves along its view axis instead.
  ModesManager::on3dOn.Raise(true);
  Vec3 at = Position();
  GameManager::onGameStateChanged.Raise(GameState::Gameover);
  Seconds(manager->changeDuration + 0.2f);
  EXPECT_NEAR(glm::distance(Position(), at + Vec3(0, 0, manager->moveDistance)), 0, 1e-5f);
  GameManager::onGameStateChanged.Raise(GameState::Revive);
  EXPECT_EQ(Position(), at);
}

TEST_F(CameraManagerTest, AResizedWindowIsFramedAgainFromTheScenesValuesAndALostMatchStaysPulledBack) {
  BuildCamera(1080, 2340);
  ModesManager::on3dOn.Raise(false);
  ASSERT_FLOAT_EQ(camera->orthographicSize, (2.7f + 0.1f) * 2340 / 1080);

  // Turned to landscape in the middle of the game-over motion: framed for landscape, pulled back at once.
  GameManager::onGameStateChanged.Raise(GameState::Gameover);
  Seconds(manager->changeDuration * 0.5f);
  Screen::SetSize(1920, 1080);
  Frames(1);
  const float landscapeSize = (4.4f + 4.8f) * 0.5f + 0.1f;
  EXPECT_FLOAT_EQ(camera->orthographicSize, landscapeSize + manager->sclDistance);
  EXPECT_NEAR(glm::distance(Position(), Vec3(0, -0.2f, -10)), 0, 1e-5f);
  EXPECT_EQ(manager->progressionCustom->anchoredPosition(), Vec2(-1000, -60));
  Seconds(manager->changeDuration);
  EXPECT_FLOAT_EQ(camera->orthographicSize, landscapeSize + manager->sclDistance) << "the stopped motion moves nothing";

  // At exactly 0.56 the scene's own size comes back, and the pill its own place and scale.
  GameManager::onGameStateChanged.Raise(GameState::Revive);
  Screen::SetSize(1400, 2500);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 7);
  EXPECT_EQ(manager->progressionCustom->anchoredPosition(), Vec2(0, -500));
  EXPECT_FLOAT_EQ(manager->progressionCustom->transform()->localScale().x, 1);
}

TEST_F(ScreenFitTest, TheSafeAreaContainerTakesTheScreensSafeAreaAndLiftsItsExceptionsBelowACutTop) {
  struct Case {
    int width, height;
    engine::Rect safe;
    Vec2 minAnchor, maxAnchor;
    float exceptionY;
    float match;
  };
  const Case cases[] = {
      // A notch above and a bar below: the exceptions go up by 20.
      {1080, 2340, {0, 90, 1080, 2160}, {0, 90.0f / 2340}, {1, 2250.0f / 2340}, 120, 0.5f},
      // Only a bar below: the top is whole, the exceptions stay.
      {1080, 1920, {0, 60, 1080, 1860}, {0, 60.0f / 1920}, {1, 1}, 100, 0.5f},
      // A tablet without insets; wider than 0.6, the canvas follows the screen's height.
      {1536, 2048, {0, 0, 1536, 2048}, {0, 0}, {1, 1}, 100, 1},
  };
  SafeArea* safe = nullptr;
  engine::RectTransform* exception = nullptr;
  engine::Canvas* canvas = nullptr;
  auto build = [&](engine::Scene& s) {
    engine::GameObject* canvasObject = CanvasObject(s);
    canvas = canvasObject->GetComponent<engine::Canvas>();
    engine::RectTransform* area = Element(s, canvasObject, "SafeArea", Vec2(0), Vec2(0));
    area->SetAnchors(Vec2(0), Vec2(1));
    area->SetSizeDelta(Vec2(0));
    exception = Element(s, area->gameObject(), "Banner", Vec2(0.5f, 1), Vec2(0, 100));
    safe = area->gameObject()->AddComponent<SafeArea>();
    safe->canvasScaler = canvas;
    safe->exceptions = {exception, nullptr};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Build(c.width, c.height, build, c.safe);
    engine::RectTransform* area = safe->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(glm::distance(area->anchorMin(), c.minAnchor), 0, 1e-6f);
    EXPECT_NEAR(glm::distance(area->anchorMax(), c.maxAnchor), 0, 1e-6f);
    EXPECT_FLOAT_EQ(exception->anchoredPosition().y, c.exceptionY);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight(), c.match);
    runtime.scenes().UnloadAll();
  }
}

TEST_F(ScreenFitTest, WideScreensDrawTheCornerButtonsInAndTurnTheCanvasWhileAnExact9To16ScreenCountsAsNarrow) {
  CameraAdjust* adjust = nullptr;
  auto build = [&](engine::Scene& s) {
    engine::GameObject* canvas = CanvasObject(s);
    adjust = canvas->AddComponent<CameraAdjust>();
    adjust->canvasScaler = canvas->GetComponent<engine::Canvas>();
    adjust->topSideButtons = {Element(s, canvas, "Coins", Vec2(0, 1), Vec2(120, -110)),
                              Element(s, canvas, "Next", Vec2(1, 1), Vec2(-120, -260))};
    adjust->lowSideButtons = {Element(s, canvas, "Low", Vec2(1, 0), Vec2(-100, 50))};
    adjust->topCenterUis = {Element(s, canvas, "Score", Vec2(0.5f, 1), Vec2(30, -150))};
    engine::RectTransform* band = Element(s, canvas, "Band", Vec2(0.5f, 0), Vec2(0, 80));
    band->SetSizeDelta(Vec2(400, 100));
    adjust->middleLowButtons = {band};
    adjust->uiStuffs = {{Element(s, canvas, "Card", Vec2(0.5f), Vec2(0, 40)), 0, 1.2f}};
    adjust->mobileUis = {Element(s, canvas, "Mobile", Vec2(0, 0.5f), Vec2(60, 0))};
  };
  for (bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "3:4" : "9:16");
    Build(wide ? 1536 : 1080, wide ? 2048 : 1920, build);
    auto at = [&](engine::RectTransform* r) { return r->anchoredPosition(); };
    if (wide) {
      EXPECT_EQ(adjust->topSideButtons[0]->anchorMin(), Vec2(0.5f, 1));
      EXPECT_EQ(at(adjust->topSideButtons[0]), Vec2(-420, -110));
      EXPECT_EQ(at(adjust->topSideButtons[1]), Vec2(420, -260));
      EXPECT_EQ(adjust->lowSideButtons[0]->anchorMax(), Vec2(0.5f, 0));
      EXPECT_EQ(at(adjust->lowSideButtons[0]), Vec2(440, 910));
      EXPECT_EQ(at(adjust->topCenterUis[0]), Vec2(0, -110));
      engine::RectTransform* band = adjust->middleLowButtons[0];
      EXPECT_FLOAT_EQ(band->offsetMin().y, 0);
      EXPECT_FLOAT_EQ(band->offsetMax().y, 340);
      EXPECT_EQ(at(adjust->uiStuffs[0].topCenterUIs), Vec2(0, 40)) << "a posY of 0 leaves the height";
      EXPECT_FLOAT_EQ(adjust->uiStuffs[0].topCenterUIs->transform()->localScale().x, 1.2f);
      EXPECT_EQ(at(adjust->mobileUis[0]), Vec2(60, 0));
      EXPECT_EQ(adjust->canvasScaler->referenceResolution(), Vec2(1920, 1080));
    } else {
      EXPECT_EQ(at(adjust->topSideButtons[0]), Vec2(120, -110));
      EXPECT_EQ(at(adjust->mobileUis[0]), Vec2(210, 0));
      EXPECT_EQ(adjust->canvasScaler->referenceResolution(), Vec2(1080, 1920));
    }
    runtime.scenes().UnloadAll();
  }
}

}  // namespace
}  // namespace game

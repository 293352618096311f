#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/art/UiArt.h"
#include "game/economy/ModesManager.h"
#include "game/field/Fruit.h"
#include "game/field/FruitManager.h"
#include "game/match/GameManager.h"
#include "game/shell/CameraManager.h"
#include "game/tasks/AchievementManager.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

using engine::Rect;
using engine::Vec2;

struct ScreenCase {
  int width, height;
  Rect safe;
  const char* name;
};

// Phones in portrait (one with a notch and a bar), a tablet, and landscape windows.
const ScreenCase kScreens[] = {
    {540, 960, {0, 0, 540, 960}, "540x960"},
    {1080, 1920, {0, 0, 1080, 1920}, "1080x1920"},
    {1080, 2340, {0, 63, 1080, 2133}, "1080x2340 notch"},
    {1080, 2520, {0, 80, 1080, 2300}, "1080x2520 notch"},
    {1536, 2048, {0, 0, 1536, 2048}, "1536x2048"},
    {1280, 720, {0, 0, 1280, 720}, "1280x720"},
    {1920, 1080, {0, 0, 1920, 1080}, "1920x1080"},
    {1024, 768, {0, 0, 1024, 768}, "1024x768"},
};

// What a player sees of an element: its box and those of everything drawn on it (a caption, a count, a badge).
Rect Footprint(engine::GameObject* o) {
  Rect box = o->GetComponent<engine::RectTransform>()->screenRect();
  Vec2 lo = box.min(), hi = box.max();
  o->VisitTree(true, [&](const engine::GameObject& d) {
    if (auto* r = d.GetComponent<engine::RectTransform>()) {
      Rect b = r->screenRect();
      lo = glm::min(lo, b.min());
      hi = glm::max(hi, b.max());
    }
    return true;
  });
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Where a world object is drawn on the screen: every corner of every visible renderer in its tree, through the camera.
Rect DrawnAt(engine::GameObject* o) {
  const engine::Camera* camera = engine::Camera::main();
  Vec2 lo(1e9f), hi(-1e9f);
  o->VisitTree(false, [&](const engine::GameObject& d) {
    for (auto* r : d.GetComponents<engine::Renderer>()) {
      if (!r->isActiveAndEnabled()) continue;
      const engine::Bounds b = r->bounds();
      for (int corner = 0; corner < 8; ++corner) {
        engine::Vec3 p(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                       corner & 4 ? b.max().z : b.min().z);
        Vec2 at(camera->WorldToScreenPoint(p));
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
      }
    }
    return true;
  });
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Inside(const Rect& r, const Rect& area) {
  constexpr float kSlack = 0.5f;  // a pixel's rounding
  return r.min().x >= area.min().x - kSlack && r.min().y >= area.min().y - kSlack &&
         r.max().x <= area.max().x + kSlack && r.max().y <= area.max().y + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

class ScreenLayoutTest : public ShellTest {
 protected:
  void Fit(const ScreenCase& c) {
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeArea(c.safe);
    LoadGameScene();
    Frames(2);
  }
  // Every element of one screen must lie inside the safe area and clear of the others.
  void ExpectClear(const std::string& screen, const std::vector<engine::GameObject*>& elements) {
    for (auto* canvas : engine::FindObjectsOfType<engine::Canvas>()) canvas->Refresh();
    const Rect safe = engine::Screen::safeArea();
    std::vector<Rect> boxes;
    for (engine::GameObject* e : elements) {
      boxes.push_back(Footprint(e));
      EXPECT_TRUE(Inside(boxes.back(), safe)) << screen << ": " << e->name << " at " << boxes.back().min().x << ","
                                              << boxes.back().min().y << " size " << boxes.back().width << "x"
                                              << boxes.back().height << " leaves the safe area";
    }
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << screen << ": " << elements[i]->name << " and "
                                                  << elements[j]->name << " overlap";
  }
  // The first mode of the presentation is chosen.
  // Runs `check` on every screen, flat and in 3D, with the game scene loaded for it in that look;
  // `beforeLoad` sets up the saved progress the scene reads when it loads.
  void OnEveryScreen(const std::function<void(const ScreenCase&, bool is3d, const std::string& screen)>& check,
                     const std::function<void()>& beforeLoad = nullptr) {
    for (const ScreenCase& c : kScreens) {
      for (bool is3d : {false, true}) {
        const std::string screen = std::string(c.name) + (is3d ? " 3D" : " flat");
        SCOPED_TRACE(screen);
        if (beforeLoad) beforeLoad();
        Fit(c);
        Present(is3d);
        check(c, is3d, screen);
        runtime.scenes().UnloadAll();
      }
    }
  }
  void Present(bool is3d) {
    const std::vector<ModeContent>& modes = Assets()->content.modes;
    auto mode = std::find_if(modes.begin(), modes.end(), [&](const ModeContent& m) { return m.is3d == is3d; });
    ModesManager::Instance->SelectMode(static_cast<int>(mode - modes.begin()));
    Frames(2);
  }
  // No element of one group covers one of the other (HUD over the world: both as drawn on the screen).
  void ExpectApart(const std::string& screen, const std::vector<engine::GameObject*>& hud,
                   const std::vector<engine::GameObject*>& world) {
    for (auto* canvas : engine::FindObjectsOfType<engine::Canvas>()) canvas->Refresh();
    for (engine::GameObject* h : hud)
      for (engine::GameObject* w : world)
        EXPECT_FALSE(Overlap(Footprint(h), DrawnAt(w))) << screen << ": " << h->name << " covers " << w->name << " ("
                                                        << Footprint(h).min().y << " to " << Footprint(h).max().y
                                                        << " over " << DrawnAt(w).min().y << " to "
                                                        << DrawnAt(w).max().y << ")";
  }
  // Nothing of the HUD, the custom set's pill or the mascot covers the container's inside (between its walls, from its
  // floor up to its lid), and each lies inside the safe area.
  void ExpectBesideContainer(const std::string& screen, std::vector<engine::GameObject*> hud) {
    for (auto* canvas : engine::FindObjectsOfType<engine::Canvas>()) canvas->Refresh();
    const Rect left = DrawnAt(Find("WallLeft")), right = DrawnAt(Find("WallRight"));
    const Rect floor = DrawnAt(Find("Floor")), lid = DrawnAt(Find("capac"));
    const float bottom = std::min(floor.max().y, lid.min().y), top = std::max(floor.max().y, lid.min().y);
    const Rect inside{left.max().x, bottom, right.min().x - left.max().x, top - bottom};
    const Rect safe = engine::Screen::safeArea();
    hud.push_back(Find("ProgressionCustom"));
    std::vector<std::pair<std::string, Rect>> drawn;
    for (engine::GameObject* h : hud) drawn.emplace_back(h->name, Footprint(h));
    drawn.emplace_back("Cutie", DrawnAt(Find("Cutie")));
    for (const auto& [name, box] : drawn) {
      EXPECT_FALSE(Overlap(box, inside)) << screen << ": " << name << " at " << box.min().x << "," << box.min().y
                                         << " covers the container's inside";
      EXPECT_TRUE(Inside(box, safe)) << screen << ": " << name << " at " << box.min().x << "," << box.min().y
                                     << " to " << box.max().x << "," << box.max().y << " leaves the safe area";
    }
  }
  // What the player must see of the world lies inside the safe area: the container's lid, floor and walls, and the
  // dropper's hook and hand.
  // The 3D background hangs in front of the camera, square to its view: however far the camera
  // steps back, it stays behind the container's back wall, so it never hides the pieces.
  void ExpectBackgroundBehindTheContainer(const std::string& screen) {
    const engine::Transform& eye = *engine::Camera::main()->transform();
    auto depth = [&](engine::Vec3 p) { return glm::dot(p - eye.position(), eye.forward()); };
    const CameraManager& framing = *engine::FindObjectOfType<CameraManager>();
    float back = 0;
    for (float x : {-framing.fieldHalfWidth, framing.fieldHalfWidth})
      for (float y : {framing.fieldBottom, framing.fieldTop})
        back = std::max(back, depth(engine::Vec3(x, y, framing.fieldDepth * 0.5f)));
    EXPECT_GT(depth(Find("bg")->transform().position()), back) << screen;
  }
  // No edge of the background shows: it reaches past every side of the screen.
  void ExpectBackgroundFillsTheScreen(const std::string& screen) {
    const Rect whole{0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    const Rect drawn = DrawnAt(Find("bg"));
    EXPECT_TRUE(Inside(whole, drawn)) << screen << ": the background is drawn at " << drawn.min().x << "," << drawn.min().y
                                      << " to " << drawn.max().x << "," << drawn.max().y;
  }
  void ExpectInView(const std::string& screen) {
    const Rect safe = engine::Screen::safeArea();
    for (engine::GameObject* o : Named({"capac", "Floor", "WallLeft", "WallRight", "Claw", "Hand"})) {
      const Rect drawn = DrawnAt(o);
      EXPECT_TRUE(Inside(drawn, safe)) << screen << ": " << o->name << " drawn at " << drawn.min().x << ","
                                       << drawn.min().y << " to " << drawn.max().x << "," << drawn.max().y
                                       << " leaves the view";
    }
  }
  std::vector<engine::GameObject*> Named(std::initializer_list<const char*> names) {
    std::vector<engine::GameObject*> out;
    for (const char* n : names) {
      engine::GameObject* o = Find(n);
      EXPECT_NE(o, nullptr) << n;
      if (o) out.push_back(o);
    }
    return out;
  }
  // The buttons of a panel, each with what is drawn on it.
  std::vector<engine::GameObject*> Buttons(engine::GameObject* panel) {
    std::vector<engine::GameObject*> out;
    panel->VisitTree(true, [&](const engine::GameObject& o) {
      if (o.GetComponent<engine::Button>()) out.push_back(const_cast<engine::GameObject*>(&o));
      return true;
    });
    return out;
  }
};

TEST_F(ScreenLayoutTest, TheHudAndEveryPanelsButtonsFitTheSafeAreaWithoutOverlapOnEveryScreenFlatAndIn3d) {
  OnEveryScreen([&](const ScreenCase& c, bool is3d, const std::string& screen) {
    // Over every screen: the counters in the corners and the next piece.
    const std::vector<engine::GameObject*> corners = Named({"CoinCounter", "PuzzleCounter", "NextFruit"});
    std::vector<engine::GameObject*> hud = corners;
    for (engine::GameObject* o : Named({"Score", "Progression", "ShakeButton", "HummerButton", "PauseButton"})) hud.push_back(o);
    ExpectClear(screen + " match", hud);
    // Nothing covers the dropper, and the boosters leave the container to the pieces.
    ExpectApart(screen, hud, Named({"Claw", "Hand"}));
    ExpectApart(screen, Named({"ShakeButton", "HummerButton"}), Named({"Floor", "WallLeft", "WallRight"}));
    // The world's sprites count as much as the interface: the mascot stays in sight, and in 3D, where the
    // container stands in the room, the counters and the score keep off its walls and lid.
    ExpectApart(screen, hud, Named({"Cutie"}));
    if (is3d) {
      ExpectApart(screen, Named({"CoinCounter", "PuzzleCounter", "Score"}), Named({"WallLeft", "WallRight", "capac"}));
      ExpectApart(screen, Named({"ShakeButton", "HummerButton"}), Named({"Masa3d"}));
    }
    // A landscape screen has room beside the container for all of it, the custom set's pill and the mascot too.
    if (c.width > c.height) ExpectBesideContainer(screen, hud);
    for (const UIManager::Panel& p : ui().panels) {
      if (p.panelName == UIPanels::Game) continue;
      std::vector<engine::GameObject*> elements = corners;
      for (engine::GameObject* b : Buttons(p.panel)) elements.push_back(b);
      ExpectClear(screen + " " + ToString(p.panelName), elements);
    }
    // The custom set's picker over its panel: the slot's number, the scrolled grid and the way back.
    std::vector<engine::GameObject*> picker = corners;
    for (engine::GameObject* o : Named({"SlotNumber", "SelectMenuDone", "ProgressionPlace"})) picker.push_back(o);
    ExpectClear(screen + " picker", picker);
    // The grid's view on its own: what scrolls inside it is cut to it.
    const Rect view = Find("Scroll")->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(Inside(view, engine::Screen::safeArea())) << screen << ": the picker's view leaves the safe area";
    for (engine::GameObject* o : picker)
      EXPECT_FALSE(Overlap(view, Footprint(o))) << screen << ": the picker's view and " << o->name << " overlap";
  });
}

TEST_F(ScreenLayoutTest, EveryPanelsButtonsStandInsideTheRimOfItsCardOnEveryScreen) {
  OnEveryScreen([&](const ScreenCase&, bool, const std::string& screen) {
    for (auto* canvas : engine::FindObjectsOfType<engine::Canvas>()) canvas->Refresh();
    for (const UIManager::Panel& p : ui().panels) {
      engine::GameObject* card = p.panel->FindDescendant("Card");
      if (!card) continue;
      const Rect outer = card->GetComponent<engine::RectTransform>()->screenRect();
      const float rim = art::RimWidth(Vec2(outer.width, outer.height));
      const Rect face{outer.x + rim, outer.y + rim, outer.width - 2 * rim, outer.height - 2 * rim};
      for (engine::GameObject* b : Buttons(card)) {
        const Rect box = Footprint(b);
        EXPECT_TRUE(Inside(box, face)) << screen << " " << ToString(p.panelName) << ": " << b->name << " at " << box.min().x
                                       << "," << box.min().y << " to " << box.max().x << "," << box.max().y
                                       << " crosses the rim of its card";
      }
    }
  });
}

// A panel's shade dims the whole screen and stops its touches, notch and bar bands included.
TEST_F(ScreenLayoutTest, EveryPanelsShadeCoversTheWholeScreenOnEveryScreen) {
  OnEveryScreen([&](const ScreenCase& c, bool, const std::string& screen) {
    for (auto* canvas : engine::FindObjectsOfType<engine::Canvas>()) canvas->Refresh();
    const Rect whole{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    int shades = 0;
    for (const UIManager::Panel& p : ui().panels) {
      p.panel->VisitTree(true, [&](const engine::GameObject& o) {
        if (o.name != "Backdrop" && o.name != "DoubleCoins") return true;
        ++shades;
        const Rect box = o.GetComponent<engine::RectTransform>()->screenRect();
        EXPECT_TRUE(Inside(whole, box)) << screen << " " << ToString(p.panelName) << ": shade at " << box.min().x << ","
                                        << box.min().y << " to " << box.max().x << "," << box.max().y;
        return true;
      });
    }
    EXPECT_GT(shades, 5) << screen;
  });
}

TEST_F(ScreenLayoutTest, TheHammersPromptStaysReadableUnderATaskCompletedMeanwhileAndAboveTheRedLine) {
  // A hammer in stock for every screen's match; the scene reads it when it loads.
  const auto oneHammer = [&] { runtime.prefs().SetInt("hummerKey", 1); };
  OnEveryScreen([&](const ScreenCase& c, bool, const std::string& screen) {
    Seconds(1);
    Tap("PlayButton");
    Seconds(0.5f);
    // A piece dropped where the dropper hangs, for the hammer to wait for.
    const Vec2 middle(static_cast<float>(c.width) * 0.5f, static_cast<float>(c.height) * 0.5f);
    runtime.input().PointerDown(middle);
    Frames(1);
    runtime.input().PointerUp(middle);
    Seconds(1.5f);
    Tap("HummerButton");
    AchievementManager::instance->EnqueueAchievementNotification("Shaker", "Shake the container", nullptr);
    Seconds(0.6f);
    engine::GameObject* prompt = Find("HummerPrompt");
    engine::GameObject* places = Find("Notifications");
    ASSERT_TRUE(prompt->activeInHierarchy());
    ASSERT_EQ(places->childCount(), 1);
    for (auto* canvas : engine::FindObjectsOfType<engine::Canvas>()) canvas->Refresh();
    const Rect card = Footprint(places->child(0)), asked = Footprint(prompt);
    EXPECT_FALSE(Overlap(card, asked)) << screen << ": the task card (" << card.min().y << " to " << card.max().y
                                       << ") covers the prompt (" << asked.min().y << " to " << asked.max().y << ")";
    EXPECT_GT(asked.min().y, DrawnAt(Find("DeadLine")).max().y) << screen << ": the prompt hides the red line";
    EXPECT_TRUE(Inside(asked, engine::Screen::safeArea())) << screen;
  }, oneHammer);
}

TEST_F(ScreenLayoutTest, ATaskCardLeavesTheScoreTheDropperAndTheNextPieceInSightDuringAMatchAndTheFailureCardAfterIt) {
  OnEveryScreen([&](const ScreenCase&, bool, const std::string& screen) {
    // The card that shows next, once the queue (tasks the run itself completed) comes to it.
    engine::GameObject* places = Find("Notifications");
    auto card = [&] {
      for (int frame = 0; frame < 600 && places->childCount() == 0; ++frame) Frames(1);
      for (auto* canvas : engine::FindObjectsOfType<engine::Canvas>()) canvas->Refresh();
      EXPECT_EQ(places->childCount(), 1);
      return places->childCount() > 0 ? places->child(0) : places;
    };
    Seconds(1);
    Tap("PlayButton");
    Seconds(1);
    AchievementManager::instance->EnqueueAchievementNotification("Shaker", "Shake the container", nullptr);
    engine::GameObject* shown = card();
    Fruit* held = FruitManager::Instance->currentFruit.Get();
    ASSERT_NE(held, nullptr);
    std::vector<engine::GameObject*> hud = Named({"Score", "NextFruit", "CoinCounter", "Progression", "ShakeButton",
                                                  "HummerButton", "PauseButton"});
    hud.push_back(shown);
    ExpectClear(screen + " match", hud);
    ExpectApart(screen, {shown}, {held->gameObject(), Find("DeadLine")});
    // Lost: the next card stands clear of what the failure card shows and of the coins its bonus flies to.
    Seconds(2.5f);
    GameManager::instance->SetGameoverState();
    Seconds(1);
    AchievementManager::instance->EnqueueAchievementNotification("Warm-up", "Finish a match", nullptr);
    ExpectClear(screen + " failed", {card(), Find("FailedPanel")->FindDescendant("Card"), Find("CoinCounter")});
  });
}

TEST_F(ScreenLayoutTest, TheSettingsRowsFollowOneAnotherAtOneStepWithNoPlaceKeptForTheHiddenVibrationSwitch) {
  OnEveryScreen([&](const ScreenCase&, bool, const std::string& screen) {
    Seconds(1);
    Tap("SettingsButton");
    Seconds(0.3f);
    ASSERT_FALSE(Find("HapticButton")->activeSelf());
    const std::vector<engine::GameObject*> rows = Named({"SoundButton", "MusicButton", "PushRow", "EffectsRow"});
    std::vector<engine::GameObject*> everything = rows;
    for (engine::GameObject* o : Named({"ConsentButton", "ResetProgressButton", "SettingsBackButton"})) everything.push_back(o);
    ExpectClear(screen + " settings", everything);
    auto top = [](engine::GameObject* o) { return o->GetComponent<engine::RectTransform>()->screenRect().max().y; };
    const float step = top(rows[0]) - top(rows[1]);
    EXPECT_GT(step, 0) << screen;
    for (size_t i = 1; i + 1 < rows.size(); ++i)
      EXPECT_NEAR(top(rows[i]) - top(rows[i + 1]), step, 0.5f) << screen << ": " << rows[i]->name << " to " << rows[i + 1]->name;
  });
}

TEST_F(ScreenLayoutTest, TheMenusTitleAndBestScoreNeverCoverThePieceInTheDropper) {
  OnEveryScreen([&](const ScreenCase&, bool, const std::string& screen) {
    Seconds(1);
    Fruit* held = FruitManager::Instance->currentFruit.Get();
    ASSERT_NE(held, nullptr);
    ExpectApart(screen, Named({"Title", "BestCaption", "BestScore", "ModeName"}), {held->gameObject()});
  });
}

TEST_F(ScreenLayoutTest, TheWholeContainerAndTheDropperStayInViewInFrontOfABackgroundThatFillsTheScreenOnEveryScreenBeforeAndAfterTheGameOverPullBack) {
  OnEveryScreen([&](const ScreenCase&, bool is3d, const std::string& screen) {
    Tap("PlayButton");
    Frames(2);
    ExpectInView(screen + " in play");
    ExpectBackgroundFillsTheScreen(screen + " in play");
    if (is3d) ExpectBackgroundBehindTheContainer(screen + " in play");
    GameManager::instance->SetGameoverState();
    Seconds(1);
    ExpectInView(screen + " lost");
    ExpectBackgroundFillsTheScreen(screen + " lost");
    if (is3d) ExpectBackgroundBehindTheContainer(screen + " lost");
  });
}

TEST_F(ScreenLayoutTest, AResizedWindowIsFittedAsIfTheSceneHadStartedAtItsNewSize) {
  // Where every element and the camera stand on a screen, for comparison.
  auto layout = [&] {
    for (auto* canvas : engine::FindObjectsOfType<engine::Canvas>()) canvas->Refresh();
    std::vector<Rect> boxes;
    runtime.scenes().activeScene()->root().VisitTree(true, [&](const engine::GameObject& o) {
      // The modes button's dot pulses on its own.
      if (auto* r = o.GetComponent<engine::RectTransform>(); r && o.name != "RedDot") boxes.push_back(r->screenRect());
      return true;
    });
    engine::Camera* camera = engine::Camera::main();
    boxes.push_back({camera->transform()->position().x, camera->transform()->position().y,
                     camera->orthographicSize, 0});
    return boxes;
  };
  const ScreenCase& landscape = kScreens[5];
  const ScreenCase& notch = kScreens[2];
  // Each compared after the menu's entrance has played.
  Fit(landscape);
  Seconds(1);
  const std::vector<Rect> fresh = layout();
  runtime.scenes().UnloadAll();
  Fit(notch);
  Seconds(1);
  const std::vector<Rect> notchFresh = layout();

  // Turned to landscape, back to the phone, and to landscape again: nothing moves twice.
  for (const ScreenCase* c : {&landscape, &notch, &landscape}) {
    SCOPED_TRACE(c->name);
    engine::Screen::SetSize(c->width, c->height);
    engine::Screen::SetSafeArea(c->safe);
    Frames(2);
    const std::vector<Rect> refitted = layout();
    const std::vector<Rect>& expected = c == &landscape ? fresh : notchFresh;
    ASSERT_EQ(refitted.size(), expected.size());
    for (size_t i = 0; i < refitted.size(); ++i) {
      EXPECT_NEAR(refitted[i].x, expected[i].x, 0.01f) << i;
      EXPECT_NEAR(refitted[i].y, expected[i].y, 0.01f) << i;
      EXPECT_NEAR(refitted[i].width, expected[i].width, 0.01f) << i;
      EXPECT_NEAR(refitted[i].height, expected[i].height, 0.01f) << i;
    }
  }
}

}  // namespace
}  // namespace game

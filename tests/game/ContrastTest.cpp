// Every label of every panel reads against what lies behind it: a contrast ratio of at least
// 4.5 to 1 between the label's colour and the colours under it, worked out from the interface's
// colours, fade groups and the painted pictures behind the label, down to the scene's ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/GameManager.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

// The ground the canvases are drawn over: the scene's background colour.
constexpr Color kGround = Color::Hex(0xfdf1d8);

double Luminance(const Color& c) {
  auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double ContrastRatio(const Color& a, const Color& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color Over(const Color& top, float alpha, const Color& under) {
  return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
          top.b * alpha + under.b * (1 - alpha), 1};
}

// Where the graphic is drawn on the screen (its picture's box, for pictures kept in proportion).
Rect ScreenBox(const engine::Graphic& g) {
  const engine::RectTransform* rt = g.rectTransform();
  Rect local = rt->rect(), drawn = g.drawRect(), screen = rt->screenRect();
  Vec2 scale(screen.width / local.width, screen.height / local.height);
  return {screen.x + (drawn.x - local.x) * scale.x, screen.y + (drawn.y - local.y) * scale.y, drawn.width * scale.x,
          drawn.height * scale.y};
}

bool Contains(const Rect& r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

// The colour a picture shows at a screen point: its painted pixel tinted by its colour.
Color ImageColourAt(const engine::Image& image, const Rect& box, Vec2 p) {
  Color c = image.color;
  if (!image.sprite) return c;
  const engine::Texture& t = *image.sprite->texture();
  const Rect& r = image.sprite->rect();
  int x = static_cast<int>(r.x + (p.x - box.x) / box.width * r.width);
  int y = static_cast<int>(r.y + (p.y - box.y) / box.height * r.height);
  Color pixel = t.GetPixel(x, y);
  return {c.r * pixel.r, c.g * pixel.g, c.b * pixel.b, c.a * pixel.a};
}

class ContrastTest : public ShellTest {
 protected:
  // Every visible graphic of every canvas, in the order they are drawn.
  std::vector<const engine::Graphic*> DrawOrder() {
    std::vector<engine::Canvas*> canvases = engine::FindObjectsOfType<engine::Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<const engine::Graphic*> order;
    for (engine::Canvas* canvas : canvases) {
      canvas->Refresh();
      Walk(*canvas->gameObject(), order);
    }
    return order;
  }
  void Walk(const engine::GameObject& object, std::vector<const engine::Graphic*>& order) {
    if (!object.activeSelf()) return;
    for (engine::Graphic* g : object.GetComponents<engine::Graphic>())
      if (g->isActiveAndEnabled() && engine::GroupStateAt(object).alpha > 0) order.push_back(g);
    for (int c = 0; c < object.childCount(); ++c) Walk(*object.child(c), order);
  }

  // The worst contrast of each label shown, against what is drawn before it under its middle.
  void ExpectEveryLabelReads(const std::string& screen) {
    std::vector<const engine::Graphic*> order = DrawOrder();
    for (size_t i = 0; i < order.size(); ++i) {
      auto* text = dynamic_cast<const engine::Text*>(order[i]);
      if (!text || text->text.empty()) continue;
      Rect box = text->rectTransform()->screenRect();
      double worst = 1e9;
      for (float fx : {0.35f, 0.5f, 0.65f}) {
        Vec2 p(box.x + fx * box.width, box.y + 0.5f * box.height);
        Color under = kGround;
        for (size_t k = 0; k < i; ++k) {
          auto* image = dynamic_cast<const engine::Image*>(order[k]);
          if (!image) continue;
          Rect drawn = ScreenBox(*image);
          if (!Contains(drawn, p)) continue;
          Color c = ImageColourAt(*image, drawn, p);
          under = Over(c, c.a * engine::GroupStateAt(*image->gameObject()).alpha, under);
        }
        float alpha = text->color.a * engine::GroupStateAt(*text->gameObject()).alpha;
        worst = std::min(worst, ContrastRatio(Over(text->color, alpha, under), under));
      }
      EXPECT_GE(worst, 4.5) << screen << ": " << text->gameObject()->name << " \"" << text->text << "\" under "
                            << text->gameObject()->parent()->name;
    }
  }
};

TEST_F(ContrastTest, EveryLabelOfEveryPanelReadsAgainstWhatLiesBehindIt) {
  LoadGameScene();
  Seconds(1);
  for (int i = 0; i < kUIPanelsCount; ++i) {
    auto panel = static_cast<UIPanels>(i);
    ui().OpenPanel(panel, false, 0);
    Seconds(0.8f);
    ExpectEveryLabelReads(ToString(panel));
  }
  ui().OpenPanel(UIPanels::MainMenu, false, 0);
  Seconds(0.5f);
  Tap("PlayButton");
  Seconds(1);
  ExpectEveryLabelReads("match");
}

}  // namespace
}  // namespace game

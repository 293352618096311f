// The generated pictures: every size of a set stands apart from the others, even in the sets whose
// palettes run through close shades, background tiles repeat without a seam, and what is painted
// for a set of assets is shared within it and goes with it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/art/ArtCache.h"
#include "game/art/Backgrounds.h"
#include "game/art/PieceArt.h"
#include "game/art/UiArt.h"
#include "game/content/GameContent.h"
#include "game/field/Fruit.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PieceTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game::art {
namespace {

constexpr int kCells = 12;

// The picture reduced to a coarse grid of average colours, for comparing at a glance.
std::vector<engine::Color> Glance(const engine::Texture& t) {
  std::vector<engine::Color> cells(kCells * kCells, engine::Color::Clear());
  std::vector<int> counts(cells.size(), 0);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      size_t i = static_cast<size_t>((y * kCells / t.height()) * kCells + x * kCells / t.width());
      engine::Color c = t.GetPixel(x, y);
      // Over a white ground, as the eye sees it.
      cells[i].r += c.r * c.a + (1 - c.a), cells[i].g += c.g * c.a + (1 - c.a), cells[i].b += c.b * c.a + (1 - c.a);
      ++counts[i];
    }
  for (size_t i = 0; i < cells.size(); ++i)
    if (counts[i]) cells[i] = {cells[i].r / counts[i], cells[i].g / counts[i], cells[i].b / counts[i], 1};
  return cells;
}

float Difference(const std::vector<engine::Color>& a, const std::vector<engine::Color>& b) {
  float sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
  return sum / static_cast<float>(a.size());
}

class ArtTest : public ::testing::TestWithParam<const char*> {
 protected:
  static const GameContent& Content() {
    static const GameContent content = LoadGameContent(ContentDirectory());
    return content;
  }
  ArtCache art;
};

TEST_P(ArtTest, EverySizeLooksDifferentFromEveryOther) {
  const PieceSetContent* set = Content().FindSet(GetParam());
  ASSERT_NE(set, nullptr);
  // Drawn at one small size, so only the looks count, not how big the pieces are.
  std::vector<std::vector<engine::Color>> glances;
  for (int size = 0; size < kFruitTypeCount; ++size)
    glances.push_back(Glance(*PieceSprite(art, *set, static_cast<FruitType>(size), 0.4f)->texture()));
  for (size_t a = 0; a < glances.size(); ++a)
    for (size_t b = a + 1; b < glances.size(); ++b) {
      SCOPED_TRACE("sizes " + std::to_string(a) + " and " + std::to_string(b));
      EXPECT_GT(Difference(glances[a], glances[b]), 0.04f);
    }
}

// The sets whose neighbouring colours are closest, flat and 3D.
INSTANTIATE_TEST_SUITE_P(ClosePalettes, ArtTest, ::testing::Values("sakura", "gems", "yokai"));

// CIE L*a*b* (D65) of an sRGB colour.
struct Lab {
  double l, a, b;
};

Lab ToLab(double r, double g, double b) {
  auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  r = linear(r), g = linear(g), b = linear(b);
  double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The CIEDE2000 colour difference.
double DeltaE2000(const Lab& p, const Lab& q) {
  constexpr double kPi = 3.14159265358979323846;
  auto deg = [&](double r) { return r * 180 / kPi; };
  auto rad = [&](double d) { return d * kPi / 180; };
  double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cMean = (c1 + c2) / 2;
  double g = 0.5 * (1 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
  double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  auto hue = [&](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    double h = deg(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  double dL = q.l - p.l, dC = c2p - c1p;
  double dh = 0;
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
  double lMean = (p.l + q.l) / 2, cpMean = (c1p + c2p) / 2;
  double hMean = h1 + h2;
  if (c1p * c2p != 0) {
    if (std::abs(h1 - h2) <= 180) hMean = (h1 + h2) / 2;
    else hMean = (h1 + h2 + (h1 + h2 < 360 ? 360 : -360)) / 2;
  }
  double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
             0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
  double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  double rc = 2 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
  double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
  double rt = -std::sin(rad(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

TEST(DeltaE2000Test, MatchesThePublishedReferencePairs) {
  // From Sharma, Wu and Dalal's test data for CIEDE2000.
  EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
  EXPECT_NEAR(DeltaE2000({50, -1.3802, -84.2814}, {50, 0, -82.7485}), 1.0000, 1e-4);
  EXPECT_NEAR(DeltaE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
  EXPECT_NEAR(DeltaE2000({22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}), 2.0373, 1e-4);
}

// A painted piece as the eye takes it in: its mean colour over the body, and its light and dark
// layout (a coarse grid of lightness about the picture's own mean), which tells two pieces of one
// colour apart by their patterns, toppers and faces.
struct Look {
  Lab mean;
  std::vector<double> layout;
};

Look LookOf(const engine::Texture& t) {
  constexpr int kGrid = 8;
  double r = 0, g = 0, b = 0, weight = 0;
  std::vector<double> cells(kGrid * kGrid, 0), counts(cells.size(), 0);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      engine::Color c = t.GetPixel(x, y);
      r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, weight += c.a;
      // Over a white ground, as the eye sees the outline too.
      size_t i = static_cast<size_t>((y * kGrid / t.height()) * kGrid + x * kGrid / t.width());
      cells[i] += ToLab(c.r * c.a + 1 - c.a, c.g * c.a + 1 - c.a, c.b * c.a + 1 - c.a).l;
      ++counts[i];
    }
  Look look{ToLab(r / weight, g / weight, b / weight), {}};
  double mean = 0;
  for (size_t i = 0; i < cells.size(); ++i) mean += cells[i] /= counts[i];
  mean /= static_cast<double>(cells.size());
  for (double cell : cells) look.layout.push_back(cell - mean);
  return look;
}

// Mean lightness difference, in L* units, between two layouts.
double PatternDifference(const Look& p, const Look& q) {
  double sum = 0;
  for (size_t i = 0; i < p.layout.size(); ++i) sum += std::abs(p.layout[i] - q.layout[i]);
  return sum / static_cast<double>(p.layout.size());
}

// Every set tells its thirteen sizes apart at a glance: each pair differs in mean colour by at
// least ΔE2000 20, or else clearly in its pattern of light and dark.
TEST(PieceSetTest, EveryPairOfSizesOfEverySetDiffersInColourOrClearlyInPattern) {
  constexpr double kColourApart = 20, kPatternApart = 9;
  ArtCache art;
  for (const PieceSetContent& set : LoadGameContent(ContentDirectory()).sets) {
    SCOPED_TRACE(set.name);
    std::vector<Look> looks;
    for (int size = 0; size < kFruitTypeCount; ++size)
      looks.push_back(LookOf(*PieceSprite(art, set, static_cast<FruitType>(size), 0.4f)->texture()));
    int colourClose = 0;
    for (size_t a = 0; a < looks.size(); ++a)
      for (size_t b = a + 1; b < looks.size(); ++b) {
        double colour = DeltaE2000(looks[a].mean, looks[b].mean), pattern = PatternDifference(looks[a], looks[b]);
        if (colour < kColourApart) ++colourClose;
        EXPECT_TRUE(colour >= kColourApart || pattern >= kPatternApart)
            << "sizes " << a << " and " << b << ": colour difference " << colour << ", pattern difference " << pattern;
      }
    // Patterns back up a few close colours; a set is a spread of hues, not one colour family.
    EXPECT_LE(colourClose, 6) << "pairs of sizes whose colours are close";
  }
}

TEST(BackgroundTest, TilesRepeatWithoutASeam) {
  GameContent content = LoadGameContent(ContentDirectory());
  const PieceSetContent* set = content.FindSet("garden");
  ASSERT_NE(set, nullptr);
  ArtCache art;
  auto tile = BackgroundTexture(art, *set);
  auto step = [&](int x0, int y0, int x1, int y1) {
    engine::Color a = tile->GetPixel(x0, y0), b = tile->GetPixel(x1, y1);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  int w = tile->width(), h = tile->height();
  // Going across the tile's edge (last column to first, top row to bottom) changes no more than
  // going from any column or row inside it to the next.
  auto columnStep = [&](int x0, int x1) {
    float sum = 0;
    for (int y = 0; y < h; ++y) sum += step(x0, y, x1, y);
    return sum;
  };
  auto rowStep = [&](int y0, int y1) {
    float sum = 0;
    for (int x = 0; x < w; ++x) sum += step(x, y0, x, y1);
    return sum;
  };
  float columns = 0, rows = 0;
  for (int i = 0; i + 1 < w; ++i) columns = std::max(columns, columnStep(i, i + 1));
  for (int i = 0; i + 1 < h; ++i) rows = std::max(rows, rowStep(i, i + 1));
  EXPECT_LE(columnStep(w - 1, 0), columns);
  EXPECT_LE(rowStep(h - 1, 0), rows);
}

TEST(ArtCacheTest, EachCachePaintsItsOwnPicturesSharesThemAndLetsThemGo) {
  std::weak_ptr<engine::Sprite> coinSeen;
  {
    ArtCache art;
    auto coin = IconSprite(art, Icon::Coin);
    EXPECT_EQ(IconSprite(art, Icon::Coin), coin);
    EXPECT_EQ(PanelSprite(art, engine::Vec2(300, 120), engine::Color::White()),
              PanelSprite(art, engine::Vec2(300, 120), engine::Color::White()));
    EXPECT_NE(PanelSprite(art, engine::Vec2(300, 120), engine::Color::White()),
              ButtonSprite(art, engine::Vec2(300, 120), engine::Color::White()));
    EXPECT_EQ(art.size(), 3u);
    ArtCache other;
    EXPECT_NE(IconSprite(other, Icon::Coin), coin);
    coinSeen = coin;
  }
  EXPECT_TRUE(coinSeen.expired());
}

TEST(GameAssetsTest, ThePicturesPaintedForTheAssetsGoWithThem) {
  auto assets = std::make_unique<GameAssets>(LoadGameContent(ContentDirectory()));
  const Fruit* piece = assets->pieces.Set("wobbins").front();
  std::weak_ptr<engine::Sprite> picture = piece->spriteRenderer->sprite;
  ASSERT_FALSE(picture.expired());
  EXPECT_GT(assets->art.size(), 0u);
  assets.reset();
  EXPECT_TRUE(picture.expired());
}

// The crossed-out eyes belong to a lost match: whichever pair a set wears through play, it is
// never that one.
TEST(PieceEyesTest, NoSetWearsTheCrossedOutEyesDuringPlay) {
  engine::Runtime runtime;
  const GameContent content = LoadGameContent(ContentDirectory());
  ArtCache art;
  for (const PieceSetContent& set : content.sets)
    for (int i = 0; i < kFruitTypeCount; ++i) {
      auto size = static_cast<FruitType>(i);
      SCOPED_TRACE(set.name + " " + ToString(size));
      float diameter = 2 * content.body.Radius(size);
      std::unique_ptr<engine::GameObject> piece = BuildPieceTemplate(content, art, set, size);
      // The pair shown in play: the second one for a set whose eyes are the other way round.
      const char* worn = set.eyesInverse ? (set.is3D ? "Eye_Close" : "ochi") : (set.is3D ? "Eye_Open" : nullptr);
      if (!worn) continue;  // flat pieces wear the open eyes painted on their bodies
      engine::GameObject* eyes = piece->FindDescendant(worn);
      ASSERT_NE(eyes, nullptr);
      EXPECT_NE(eyes->GetComponent<engine::SpriteRenderer>()->sprite,
                EyesSprite(art, set, size, Eyes::Dizzy, !set.is3D, diameter));
    }
}

}  // namespace
}  // namespace game::art

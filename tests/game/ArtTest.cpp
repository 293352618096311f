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

}  // namespace
}  // namespace game::art

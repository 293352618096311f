/*
 * Draws the piece sets into one RGBA image in memory and writes it as a PNG. It goes over the sets
 * twice: the first pass makes the sprites and finds the largest texture side, which fixes the cell
 * size, and the second blends the textures into their cells. Nothing can be drawn before the image
 * size is known, so the two passes cannot be merged.
 */
#include "app/PieceSheet.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

#include "backends/gl/PngWriter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/art/ArtCache.h"
#include "game/art/PieceArt.h"
#include "game/content/ContentReader.h"
#include "game/content/GameContent.h"

namespace app {

namespace {

// Every size at the same width, so the sheet compares looks, not sizes.
constexpr float kDiameter = 0.5f;
constexpr std::uint8_t kGround[3] = {0xfd, 0xf1, 0xd8};

}  // namespace

int WritePieceSheet(const std::string& path) {
  game::GameContent content;
  try {
    content = game::LoadGameContent(game::ContentDirectory());
  } catch (const game::ContentError& e) {
    std::cerr << "mergedrop: " << e.what() << "\n";
    return 2;
  }
  game::art::ArtCache art;
  std::vector<std::vector<std::shared_ptr<engine::Sprite>>> rows;
  int cell = 0;
  for (const game::PieceSetContent& set : content.sets) {
    rows.emplace_back();
    for (int size = 0; size < game::kFruitTypeCount; ++size) {
      auto sprite = game::art::PieceSprite(art, set, static_cast<game::FruitType>(size), kDiameter);
      cell = std::max({cell, sprite->texture()->width(), sprite->texture()->height()});
      rows.back().push_back(std::move(sprite));
    }
  }
  const int width = cell * game::kFruitTypeCount, height = cell * static_cast<int>(rows.size());
  // The 255 fill makes the alpha opaque; the loop below then sets only the three colour bytes of
  // each pixel.
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
  for (size_t i = 0; i < rgba.size(); i += 4) std::copy(kGround, kGround + 3, rgba.begin() + static_cast<long>(i));
  for (size_t row = 0; row < rows.size(); ++row)
    for (size_t column = 0; column < rows[row].size(); ++column) {
      const engine::Texture& t = *rows[row][column]->texture();
      // Centres the texture in its square cell: with cells of 100, a texture 60 wide in column 2
      // starts at 200 + 20 = 220.
      int left = static_cast<int>(column) * cell + (cell - t.width()) / 2;
      int top = static_cast<int>(row) * cell + (cell - t.height()) / 2;
      for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
          // Textures run from the bottom up; the file from the top down.
          engine::Color c = t.GetPixel(x, t.height() - 1 - y);
          std::uint8_t* p = &rgba[(static_cast<size_t>(top + y) * static_cast<size_t>(width) + static_cast<size_t>(left + x)) * 4];
          // Blends over what is there by the texture's alpha: 0 keeps the ground, 1 replaces it,
          // and p[3] stays 255.
          const float channels[3] = {c.r, c.g, c.b};
          for (int k = 0; k < 3; ++k)
            p[k] = static_cast<std::uint8_t>(std::clamp(channels[k] * 255 * c.a + p[k] * (1 - c.a), 0.0f, 255.0f));
        }
    }
  return backends::WritePng(path, rgba, width, height) ? 0 : 1;
}

}  // namespace app

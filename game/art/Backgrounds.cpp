/*
 * Paints square background tiles from small motifs scattered over a grid, and builds the materials
 * that draw a background. A request for a texture goes through Tile, which asks the ArtCache and,
 * on a miss, makes a Texture holding a callback; that callback runs PaintTile to produce the
 * pixels. Placement, size and turn of the motifs come from a hash of the tile's name, so no random
 * state is kept and repainting gives the same picture.
 */
#include "game/art/Backgrounds.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/render/ShaderNames.h"
#include "game/art/Painter.h"

namespace game::art {

namespace {

constexpr int kTile = 256;
// Must stay even. Odd rows are shifted and the two motifs alternate like a chessboard, so with 6
// cells both patterns carry on across the seam, where an odd count would put equal neighbours side
// by side.
constexpr int kGrid = 6;  // motifs per tile side

// A repeatable scatter: the same set always gets the same tile.
float Jitter(unsigned seed, int i) {
  // Unsigned arithmetic wraps on overflow, which the mixing relies on. The low 16 bits divided by
  // 65535 give a value from 0 to 1, both ends included.
  std::uint32_t h = seed * 2654435761u ^ static_cast<std::uint32_t>(i) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffff) / 65535.0f;
}

// The FNV-1a hash, written out because std::hash may differ between standard libraries. The cast
// to unsigned char makes bytes above 127 hash alike whether char is signed or not.
unsigned Seed(const std::string& name) {
  unsigned h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

using Motif = std::function<void(Painter&, Vec2 at, float size, float turn, Color ink, Color ink2)>;

void Flower(Painter& p, Vec2 at, float s, float turn, Color ink, Color ink2) {
  for (int i = 0; i < 5; ++i) {
    float a = glm::radians(turn + 72.0f * static_cast<float>(i));
    p.Disc(at + s * 0.45f * Vec2(std::cos(a), std::sin(a)), s * 0.32f, ink);
  }
  // Painted last, so it covers the inner parts of the five petals.
  p.Disc(at, s * 0.25f, ink2);
}
void Leaf(Painter& p, Vec2 at, float s, float turn, Color ink, Color) { p.Ellipse(at, Vec2(s * 0.6f, s * 0.26f), ink, turn); }
void Petal(Painter& p, Vec2 at, float s, float turn, Color ink, Color) {
  Vec2 d = s * 0.2f * Vec2(std::cos(glm::radians(turn)), std::sin(glm::radians(turn)));
  p.Ellipse(at - d, Vec2(s * 0.3f, s * 0.2f), ink, turn);
  p.Ellipse(at + d, Vec2(s * 0.3f, s * 0.2f), ink, turn + 40);
}
void Bubble(Painter& p, Vec2 at, float s, float, Color ink, Color) {
  p.Ring(at, s * 0.45f, s * 0.09f, ink);
  p.Disc(at + Vec2(-s * 0.15f, s * 0.15f), s * 0.09f, ink);
}
void Wave(Painter& p, Vec2 at, float s, float, Color ink, Color) {
  // The two half circles meet at the motif's centre, one on the positive y side and one on the
  // negative, forming a single wave 1.4 s long.
  p.Arc(at + Vec2(-s * 0.35f, 0), s * 0.35f, 0, 180, s * 0.12f, ink);
  p.Arc(at + Vec2(s * 0.35f, 0), s * 0.35f, 180, 360, s * 0.12f, ink);
}
void Sprinkle(Painter& p, Vec2 at, float s, float turn, Color ink, Color) {
  Vec2 d = s * 0.35f * Vec2(std::cos(glm::radians(turn)), std::sin(glm::radians(turn)));
  p.Line(at - d, at + d, s * 0.16f, ink);
}
void StarMotif(Painter& p, Vec2 at, float s, float turn, Color ink, Color) { p.Star(at, s * 0.5f, s * 0.22f, turn, ink); }
void Planet(Painter& p, Vec2 at, float s, float turn, Color ink, Color ink2) {
  p.Disc(at, s * 0.32f, ink);
  // A turn of 0 to 360 becomes a tilt of only -15 to 57 degrees, so the ring never stands upright.
  p.Ellipse(at, Vec2(s * 0.62f, s * 0.12f), ink2, turn * 0.2f - 15);
}
void Dot(Painter& p, Vec2 at, float s, float, Color ink, Color) { p.Disc(at, s * 0.28f, ink); }
void Diamond(Painter& p, Vec2 at, float s, float, Color ink, Color ink2) {
  p.Polygon({at + Vec2(0, s * 0.5f), at + Vec2(s * 0.36f, 0), at + Vec2(0, -s * 0.5f), at + Vec2(-s * 0.36f, 0)}, ink);
  p.Polygon({at + Vec2(0, s * 0.5f), at + Vec2(s * 0.36f, 0), at + Vec2(0, 0)}, ink2);
}
void Paw(Painter& p, Vec2 at, float s, float turn, Color ink, Color) {
  p.Ellipse(at + Vec2(0, -s * 0.1f), Vec2(s * 0.26f, s * 0.21f), ink, turn * 0.1f);
  for (int i = 0; i < 4; ++i) {
    // The toes start at 45, 75, 105 and 135 degrees. They take the same tenth of the turn as the
    // pad, at most 36 degrees, so the paw leans as one.
    float a = glm::radians(45.0f + 30.0f * static_cast<float>(i) + turn * 0.1f);
    p.Disc(at + s * 0.4f * Vec2(std::cos(a), std::sin(a)), s * 0.1f, ink);
  }
}
void Eye(Painter& p, Vec2 at, float s, float, Color ink, Color ink2) {
  p.Disc(at, s * 0.36f, ink);
  p.Disc(at + Vec2(s * 0.06f, -s * 0.04f), s * 0.16f, ink2);
}
void Block(Painter& p, Vec2 at, float s, float, Color ink, Color ink2) {
  float h = s * 0.32f;
  p.RoundedRect(at - Vec2(h), at + Vec2(h), s * 0.08f, ink);
  p.Disc(at + Vec2(0, h * 0.1f), s * 0.1f, ink2);
}
void Cloud(Painter& p, Vec2 at, float s, float, Color ink, Color) {
  p.Disc(at + Vec2(-s * 0.25f, 0), s * 0.22f, ink);
  p.Disc(at + Vec2(s * 0.05f, s * 0.1f), s * 0.28f, ink);
  p.Disc(at + Vec2(s * 0.33f, -s * 0.02f), s * 0.2f, ink);
  p.RoundedRect(at + Vec2(-s * 0.45f, -s * 0.2f), at + Vec2(s * 0.5f, 0), s * 0.1f, ink);
}
void Lantern(Painter& p, Vec2 at, float s, float, Color ink, Color ink2) {
  p.Ellipse(at, Vec2(s * 0.3f, s * 0.38f), ink);
  p.RoundedRect(at + Vec2(-s * 0.16f, s * 0.34f), at + Vec2(s * 0.16f, s * 0.44f), s * 0.03f, ink2);
  p.RoundedRect(at + Vec2(-s * 0.16f, -s * 0.44f), at + Vec2(s * 0.16f, -s * 0.34f), s * 0.03f, ink2);
}
void Mushroom(Painter& p, Vec2 at, float s, float, Color ink, Color ink2) {
  p.RoundedRect(at + Vec2(-s * 0.1f, -s * 0.4f), at + Vec2(s * 0.1f, 0), s * 0.05f, ink2);
  // A stroke 0.36 s thick around a radius of 0.2 s covers radii from 0.02 s to 0.38 s, so the arc
  // reads as a filled cap instead of a line.
  p.Arc(at + Vec2(0, -s * 0.02f), s * 0.2f, 0, 180, s * 0.36f, ink);
}

struct Theme {
  Motif first;
  Motif second;
};

// A set without an entry gets dots and bubbles, the pair the default background uses, so new
// content still has a picture.
Theme ThemeOf(const std::string& set) {
  static const std::map<std::string, Theme> themes = {
      {"garden", {Flower, Leaf}},   {"sakura", {Petal, Flower}},   {"ocean", {Bubble, Wave}},
      {"candy", {Sprinkle, Dot}},   {"forest", {Leaf, Mushroom}},  {"space", {StarMotif, Planet}},
      {"wobbins", {Dot, StarMotif}}, {"gems", {Diamond, StarMotif}}, {"critters", {Paw, Dot}},
      {"monsters", {Eye, Bubble}},  {"toys", {Block, StarMotif}},  {"yokai", {Cloud, Lantern}},
  };
  auto it = themes.find(set);
  return it != themes.end() ? it->second : Theme{Dot, Bubble};
}

std::vector<std::uint8_t> PaintTile(const std::string& name, Color base, Color ink, Color ink2, const Theme& theme) {
  Painter p(kTile, kTile);
  // Needed for a seamless tile: in an odd row the last motif is centred at 5 + 0.5 + 0.5 = 6 cells
  // before jitter, which is exactly the right edge, so about half of it belongs on the left side.
  p.SetWrap(true);
  p.Fill(base);
  unsigned seed = Seed(name);
  float cell = static_cast<float>(kTile) / kGrid;
  for (int gy = 0; gy < kGrid; ++gy)
    for (int gx = 0; gx < kGrid; ++gx) {
      // The offsets 99, 7 and 13 added to this index below give one cell separate values for its
      // y, size and turn.
      int i = gy * kGrid + gx;
      // Rows are offset by half a cell so the motifs do not line up in columns.
      Vec2 at((static_cast<float>(gx) + 0.5f + (gy % 2) * 0.5f) * cell + (Jitter(seed, i) - 0.5f) * cell * 0.35f,
              (static_cast<float>(gy) + 0.5f) * cell + (Jitter(seed, i + 99) - 0.5f) * cell * 0.35f);
      // A cell is 256 / 6, about 42.7 pixels, so sizes run from about 19 to 28 pixels.
      float size = cell * (0.45f + 0.2f * Jitter(seed, i + 7));
      float turn = Jitter(seed, i + 13) * 360.0f;
      const Motif& motif = (gx + gy) % 2 == 0 ? theme.first : theme.second;
      motif(p, at, size, turn, ink, ink2);
    }
  return p.Bytes();
}

std::shared_ptr<engine::Texture> Tile(ArtCache& art, const std::string& key, Color base, Color ink, Color ink2,
                                      Theme theme) {
  // The key holds only the name: once a tile is stored, other colours or another theme passed with
  // that name have no effect. The outer lambda may capture by reference because Get calls it
  // before returning; the inner one copies everything, since the texture keeps it.
  return art.Get<engine::Texture>("bg/" + key, [&] {
    return std::make_shared<engine::Texture>("bg_" + key, kTile, kTile, [key, base, ink, ink2, theme] {
      return PaintTile(key, base, ink, ink2, theme);
    });
  });
}

}  // namespace

std::shared_ptr<engine::Texture> BackgroundTexture(ArtCache& art, const PieceSetContent& set) {
  // A pale wash of the set's middle colour with motifs a shade deeper: busy enough to enjoy,
  // quiet enough that the pieces stay in front.
  Color middle = set.palette.empty() ? Color::Hex(0xf6c177) : set.palette[set.palette.size() / 2];
  // With 11 colours the middle is index 5 and this one index 2; with a single colour both are
  // index 0.
  Color other = set.palette.empty() ? middle : set.palette[set.palette.size() / 4];
  Color base = Lighter(middle, 0.87f);
  // A smaller amount stays nearer the set's own colour, so both motif inks stand out from the
  // base, the second one more strongly.
  return Tile(art, set.name, base, Lighter(middle, 0.74f), Lighter(other, 0.66f), ThemeOf(set.name));
}

std::shared_ptr<engine::Texture> DefaultBackgroundTexture(ArtCache& art) {
  return Tile(art, "default", Color::Hex(0xfdf1d8), Color::Hex(0xf6dfb4), Color::Hex(0xf3d19c), Theme{Dot, Bubble});
}

std::shared_ptr<engine::Material> BackgroundMaterial(std::shared_ptr<engine::Texture> texture, float scale) {
  auto material = std::make_shared<engine::Material>(std::string(engine::shaders::kTiledBackground), "Background");
  material->SetTexture("_Texture2D", std::move(texture));
  material->SetFloat("_Scale", scale);
  return material;
}

std::shared_ptr<engine::Material> GradientMaterial(Color top, Color bottom) {
  auto material = std::make_shared<engine::Material>(std::string(engine::shaders::kGradient), "Gradient");
  material->SetColor("_TopColor", top);
  material->SetColor("_BotomColor", bottom);
  return material;
}

}  // namespace game::art

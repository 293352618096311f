#pragma once
// Glyphs of DejaVu Sans rasterised with SDL2_ttf on demand, per pixel size, into one atlas
// texture (coverage in the red channel), and the layout of a label from them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/Gl.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

typedef struct _TTF_Font TTF_Font;

namespace backends {

struct Glyph {
  bool inked = false;
  // The inked box relative to the pen on the baseline, in pixels, y up.
  engine::Vec2 min{0.0f};
  engine::Vec2 max{0.0f};
  engine::Vec2 uvMin{0.0f};
  engine::Vec2 uvMax{0.0f};
  float advance = 0;
};

// One glyph of a laid-out label, in pixels from the lower-left corner of the label's box.
struct PlacedGlyph {
  engine::Vec2 min;
  engine::Vec2 max;
  engine::Vec2 uvMin;
  engine::Vec2 uvMax;
};

struct TextBox {
  float width = 0;   // pixels
  float height = 0;  // pixels
  engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
  bool wrap = true;
};

class TextAtlas {
 public:
  static constexpr int kAtlasSize = 2048;
  static constexpr int kLargestPixelSize = 400;

  TextAtlas() = default;
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;
  ~TextAtlas();

  // Opens the font file; false with the reason when it cannot.
  bool Open(const std::string& fontPath, std::string& error);
  GLuint texture() const { return texture_; }

  const Glyph& GetGlyph(int pixelSize, char32_t codepoint);
  // Appends the glyphs of `utf8` laid out in `box`.
  void Layout(const std::string& utf8, int pixelSize, const TextBox& box, std::vector<PlacedGlyph>& out);

 private:
  struct Face {
    TTF_Font* font = nullptr;
    int ascent = 0;
    int lineSkip = 0;
  };
  Face* FaceOf(int pixelSize);
  // Nothing when the atlas has no room left for it.
  std::optional<Glyph> Rasterise(Face& face, char32_t codepoint);
  float Kerning(int pixelSize, char32_t left, char32_t right);
  float LineWidth(int pixelSize, const std::u32string& line);
  void Reset();

  std::string fontPath_;
  std::map<int, Face> faces_;
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
  GLuint texture_ = 0;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  bool ttfStarted_ = false;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& utf8);

}  // namespace backends

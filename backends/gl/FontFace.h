#pragma once
// One font at one pixel size, as the text atlas rasterises it. Each backend brings its own
// rasteriser (the window's SDL2_ttf, the browser's stb_truetype) behind this one class.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace backends {

// A glyph's coverage in a cell whose top row is at the font's ascent and whose column 0 is at
// the pen, rows from the top down.
struct GlyphCell {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;
  float advance = 0;
};

class FontFace {
 public:
  // Null with the reason in `error` when the file cannot be read as a font.
  static std::unique_ptr<FontFace> Open(const std::string& path, int pixelSize, std::string& error);
  virtual ~FontFace() = default;

  virtual int ascent() const = 0;
  virtual int lineSkip() const = 0;
  virtual bool HasGlyph(char32_t codepoint) = 0;
  // False when the font has no such glyph.
  virtual bool Render(char32_t codepoint, GlyphCell& cell) = 0;
  virtual int Kerning(char32_t left, char32_t right) = 0;
};

}  // namespace backends

// The browser's glyphs come from stb_truetype, from the font file packed into the page.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "backends/gl/FontFace.h"

namespace backends {

namespace {

// Font files stay loaded for the faces of every size made from them.
const std::vector<unsigned char>* FontBytes(const std::string& path) {
  static std::map<std::string, std::vector<unsigned char>> files;
  if (auto it = files.find(path); it != files.end()) return &it->second;
  std::ifstream in(path, std::ios::binary);
  // A failed open is not remembered, so the next call tries the file again.
  if (!in) return nullptr;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  // Map elements stay in place as others are added, so this pointer remains good for later
  // callers.
  return &files.emplace(path, std::move(bytes)).first->second;
}

// One font at one pixel size. The copied info_ still points into the bytes that FontBytes keeps,
// so those must not be changed or dropped while a face lives.
class StbFontFace : public FontFace {
 public:
  StbFontFace(const stbtt_fontinfo& info, int pixelSize) : info_(info) {
    // A size is the em in pixels, as FreeType's character size at 72 dpi.
    scale_ = stbtt_ScaleForMappingEmToPixels(&info_, static_cast<float>(pixelSize));
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &lineGap);
    // Both round away from the baseline so that ink fits: 15.2 becomes 16, and a descent of -3.8,
    // negative as it lies below, becomes -4, for a cell 20 high.
    ascent_ = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale_));
    descent_ = static_cast<int>(std::floor(static_cast<float>(descent) * scale_));
    lineSkip_ = static_cast<int>(std::ceil(static_cast<float>(ascent - descent + lineGap) * scale_));
  }

  int ascent() const override { return ascent_; }
  int lineSkip() const override { return lineSkip_; }
  int Kerning(char32_t left, char32_t right) override {
    int units = stbtt_GetCodepointKernAdvance(&info_, static_cast<int>(left), static_cast<int>(right));
    // Rounded to whole pixels: -74 units at a scale of 0.01 is -0.74, so the pair moves 1 pixel
    // closer.
    return static_cast<int>(std::lround(static_cast<float>(units) * scale_));
  }

  bool HasGlyph(char32_t codepoint) override { return stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint)) != 0; }

  bool Render(char32_t codepoint, GlyphCell& cell) override {
    int glyph = stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint));
    // Index 0 means the font lacks the character; the cell is left untouched.
    if (glyph == 0) return false;
    int advance, bearing;
    stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &bearing);
    int pixelsAdvance = static_cast<int>(std::lround(static_cast<float>(advance) * scale_));
    cell.advance = static_cast<float>(pixelsAdvance);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&info_, glyph, scale_, scale_, &x0, &y0, &x1, &y1);
    // Ink left of the pen or above the ascent is cut, as in a cell drawn from the pen.
    int left = std::max(0, x0), top = std::max(0, ascent_ + y0);
    // Ink reaching past the advance widens the cell, and a glyph with no advance still gets one
    // column.
    cell.width = std::max({x1, pixelsAdvance, 1});
    // Ink that hangs below the font's descent makes the cell taller.
    cell.height = std::max(ascent_ - descent_, ascent_ + y1);
    cell.coverage.assign(static_cast<size_t>(cell.width * cell.height), 0);
    // The box has y down from the baseline, so with an ascent of 16 and y0 of -12 drawing starts
    // at row 4. Both sizes are limited to what is left of the cell, so the bitmap cannot write
    // outside it; a space has no box and stays blank.
    int w = std::min(x1 - x0, cell.width - left), h = std::min(y1 - y0, cell.height - top);
    if (w > 0 && h > 0)
      stbtt_MakeGlyphBitmap(&info_, &cell.coverage[static_cast<size_t>(top * cell.width + left)], w, h, cell.width, scale_,
                            scale_, glyph);
    return true;
  }

 private:
  stbtt_fontinfo info_;
  float scale_ = 1;
  int ascent_ = 0;
  int descent_ = 0;
  int lineSkip_ = 0;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int pixelSize, std::string& error) {
  const std::vector<unsigned char>* bytes = FontBytes(path);
  stbtt_fontinfo info;
  // Emptiness is tested first because stb_truetype reads the header without knowing the buffer's
  // length.
  if (!bytes || bytes->empty() || !stbtt_InitFont(&info, bytes->data(), stbtt_GetFontOffsetForIndex(bytes->data(), 0))) {
    error = "cannot open the font " + path;
    return nullptr;
  }
  return std::make_unique<StbFontFace>(info, pixelSize);
}

}  // namespace backends

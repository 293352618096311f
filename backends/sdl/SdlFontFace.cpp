// The window's glyphs come from SDL2_ttf (FreeType's hinted outlines).
#include <SDL2/SDL_ttf.h>

#include <map>
#include <memory>
#include <string>

#include "backends/gl/FontFace.h"

namespace backends {

namespace {

// One open font per file, shared by all its sizes and switched to the size asked for: opened
// once per size, a font keeps its tables and its last glyph's picture once per size.
struct SharedFont {
  TTF_Font* font = nullptr;
  int pixelSize = 0;
  ~SharedFont() { TTF_CloseFont(font); }
};

// Weak entries let a font close with its last face; the expired entry stays in the map until its
// path is opened again.
std::map<std::string, std::weak_ptr<SharedFont>>& OpenFonts() {
  static std::map<std::string, std::weak_ptr<SharedFont>> fonts;
  return fonts;
}

class SdlFontFace : public FontFace {
 public:
  SdlFontFace(std::shared_ptr<SharedFont> font, int pixelSize) : font_(std::move(font)), pixelSize_(pixelSize) {
    // The metrics are kept because another face may switch the shared font to its own size later.
    TTF_Font* f = AtSize();
    ascent_ = TTF_FontAscent(f);
    lineSkip_ = TTF_FontLineSkip(f);
  }
  ~SdlFontFace() override {
    // Members are destroyed only after this body, so the font is let go by hand: it must be closed
    // before the last TTF_Quit shuts the library down.
    font_.reset();
    TTF_Quit();  // SDL2_ttf counts its starts
  }

  int ascent() const override { return ascent_; }
  int lineSkip() const override { return lineSkip_; }
  int Kerning(char32_t left, char32_t right) override { return TTF_GetFontKerningSizeGlyphs32(AtSize(), left, right); }

  // Whether a glyph exists does not depend on the size, so the font is not switched.
  bool HasGlyph(char32_t codepoint) override { return TTF_GlyphIsProvided32(font_->font, codepoint); }

  // False means the font has no such glyph or no metrics for it. If only the picture fails, the
  // result is true with the advance set and the rest of the cell untouched, so text still moves
  // on.
  bool Render(char32_t codepoint, GlyphCell& cell) override {
    TTF_Font* font = AtSize();
    int minx, maxx, miny, maxy, advance;
    if (!TTF_GlyphIsProvided32(font, codepoint) ||
        TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0)
      return false;
    cell.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return true;
    // On a little-endian machine this format stores bytes as R, G, B, A, so the coverage is byte 3
    // of each pixel. Rows are pitch bytes apart, which may exceed width * 4: with a pitch of 64,
    // pixel (2, 1) is read at 64 + 8 + 3 = 75.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return true;
    cell.width = surface->w;
    cell.height = surface->h;
    cell.coverage.resize(static_cast<size_t>(cell.width * cell.height));
    for (int y = 0; y < cell.height; ++y)
      for (int x = 0; x < cell.width; ++x)
        cell.coverage[static_cast<size_t>(y * cell.width + x)] =
            static_cast<const std::uint8_t*>(surface->pixels)[y * surface->pitch + x * 4 + 3];
    SDL_FreeSurface(surface);
    return true;
  }

 private:
  // The shared font, set to this face's size.
  TTF_Font* AtSize() {
    // Setting a size drops the glyphs SDL2_ttf has cached, so it is done only on a real change.
    if (font_->pixelSize != pixelSize_) {
      TTF_SetFontSize(font_->font, pixelSize_);
      font_->pixelSize = pixelSize_;
    }
    return font_->font;
  }

  std::shared_ptr<SharedFont> font_;
  int pixelSize_;
  int ascent_ = 0;
  int lineSkip_ = 0;
};

}  // namespace

// Each face returned holds one TTF_Init, given back by its destructor; a failed open gives it back
// here, after the error text is read.
std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int pixelSize, std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
    return nullptr;
  }
  // A path not seen before and one whose font has closed both give null here, and the font is
  // opened anew.
  std::shared_ptr<SharedFont> shared = OpenFonts()[path].lock();
  if (!shared) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
      error = "cannot open the font " + path + ": " + TTF_GetError();
      TTF_Quit();
      return nullptr;
    }
    shared = std::make_shared<SharedFont>();
    shared->font = font;
    shared->pixelSize = pixelSize;
    OpenFonts()[path] = shared;
  }
  // A font found open may be at another size; the constructor switches it.
  return std::make_unique<SdlFontFace>(std::move(shared), pixelSize);
}

}  // namespace backends

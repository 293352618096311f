// The window's glyphs come from SDL2_ttf (FreeType's hinted outlines).
#include <SDL2/SDL_ttf.h>

#include "backends/gl/FontFace.h"

namespace backends {

namespace {

class SdlFontFace : public FontFace {
 public:
  explicit SdlFontFace(TTF_Font* font) : font_(font) {}
  ~SdlFontFace() override {
    TTF_CloseFont(font_);
    TTF_Quit();  // SDL2_ttf counts its starts
  }

  int ascent() const override { return TTF_FontAscent(font_); }
  int lineSkip() const override { return TTF_FontLineSkip(font_); }
  int Kerning(char32_t left, char32_t right) override { return TTF_GetFontKerningSizeGlyphs32(font_, left, right); }

  bool HasGlyph(char32_t codepoint) override { return TTF_GlyphIsProvided32(font_, codepoint); }

  bool Render(char32_t codepoint, GlyphCell& cell) override {
    int minx, maxx, miny, maxy, advance;
    if (!TTF_GlyphIsProvided32(font_, codepoint) ||
        TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0)
      return false;
    cell.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return true;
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
  TTF_Font* font_;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int pixelSize, std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    error = "cannot open the font " + path + ": " + TTF_GetError();
    TTF_Quit();
    return nullptr;
  }
  return std::make_unique<SdlFontFace>(font);
}

}  // namespace backends

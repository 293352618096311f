#pragma once
// Glyphs of the body face (DejaVu Sans) and the display face rasterised on demand (by the
// backend's FontFace), per face and pixel size, into one atlas texture (coverage in the red channel), and the layout
// of a label from them. A display face that is missing, or lacks a character, gives way to the
// body face. The atlas starts small, which holds the text of a phone's screens, and grows when
// it fills up.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "backends/gl/FontFace.h"
#include "backends/gl/Gl.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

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
  GLuint texture;  // the atlas texture the glyph is in
};

struct TextBox {
  float width = 0;   // pixels
  float height = 0;  // pixels
  engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
  bool wrap = true;
};

class TextAtlas {
 public:
  static constexpr int kFirstAtlasSize = 1024;
  static constexpr int kLargestAtlasSize = 2048;
  static constexpr int kLargestPixelSize = 400;

  TextAtlas() = default;
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;
  ~TextAtlas();

  // Opens the body face, which must be there, and the display face, which may be missing (a
  // message says so and the body face stands in); false with the reason when the body face
  // cannot be opened.
  bool Open(const std::string& bodyPath, const std::string& displayPath, std::string& error);
  int size() const { return size_; }
  // Frees the texture a full atlas was replaced by a new one in, kept so that the labels laid
  // out from it before draw as they are; once a frame, after the canvases are drawn.
  void ReleaseOldTexture();
  // The display face is installed and open.
  bool hasDisplayFace() const { return !paths_[1].empty(); }

  const Glyph& GetGlyph(engine::TextFont font, int pixelSize, char32_t codepoint);
  // Appends the glyphs of `utf8` laid out in `box`.
  void Layout(const std::string& utf8, engine::TextFont font, int pixelSize, const TextBox& box,
              std::vector<PlacedGlyph>& out);

 private:
  // Faces by index: 0 body, 1 display.
  static int IndexOf(engine::TextFont font);
  FontFace* FaceOf(int face, int pixelSize);
  // The face that draws `codepoint`: the display face only where it has the character.
  int FaceFor(int face, int pixelSize, char32_t codepoint);
  // Nothing when the atlas has no room left for it.
  std::optional<Glyph> Rasterise(FontFace& face, char32_t codepoint);
  float Kerning(int face, int pixelSize, char32_t left, char32_t right);
  float LineWidth(int face, int pixelSize, const std::u32string& line);
  // An empty atlas of `size` pixels square in place of the full one: its glyphs are drawn again
  // as they are asked for.
  void StartAfresh(int size);

  std::string paths_[2];
  std::map<std::pair<int, int>, std::unique_ptr<FontFace>> faces_;
  std::map<std::tuple<int, int, char32_t>, Glyph> glyphs_;
  // Kept once asked for: labels are laid out every frame, and a face asked at another size than
  // its last has to be set to it.
  std::map<std::tuple<int, int, char32_t, char32_t>, float> kernings_;
  GLuint texture_ = 0;
  GLuint oldTexture_ = 0;
  int size_ = 0;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& utf8);

}  // namespace backends

/*
 * Turns UTF-8 labels into textured quads, drawing each glyph on first use into a one-channel
 * texture packed in rows called shelves. Layout decodes the text, breaks it into lines and asks
 * GetGlyph and Kerning about the characters; both answer from maps and go to a font face on a
 * miss. When a glyph finds no room, GetGlyph has StartAfresh replace the texture and forget the
 * stored glyphs, while the replaced texture stays in oldTexture_ for quads already placed from it.
 * Open must succeed before labels are laid out, and the texture work needs a current GL context.
 */
#include "backends/gl/TextAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace backends {

namespace {

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t c) { return c >= 0x2E80 && c < 0xFFEF; }

}  // namespace

std::u32string DecodeUtf8(const std::string& utf8) {
  std::u32string out;
  size_t i = 0, n = utf8.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits tell how many continuation bytes follow: 0xC3 >> 5 is 6, so one. A
    // stray continuation byte such as 0x80 matches no pattern and gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // The last byte of the sequence sits at i + extra, so this also stops a sequence cut off by
    // the end of the string from being read past it.
    if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= n)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Strips the length bits from the lead byte. For C3 A9 the mask is 0x1F, leaving 3; the loop
    // then makes (3 << 6) | 0x29 = 0xE9.
    char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cont = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      if ((cont & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (cont & 0x3F);
    }
    // Skips only the lead byte, so a good character right after it survives: C3 41 gives U+FFFD
    // and then 'A'.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

TextAtlas::~TextAtlas() {
  faces_.clear();
  if (texture_) glDeleteTextures(1, &texture_);
  ReleaseOldTexture();
}

void TextAtlas::ReleaseOldTexture() {
  if (oldTexture_) glDeleteTextures(1, &oldTexture_);
  oldTexture_ = 0;
}

// Opening at size 16 is only a trial and the faces are dropped again; FaceOf opens them at the
// sizes really asked for. An empty paths_[1] is what marks the display face as absent.
bool TextAtlas::Open(const std::string& bodyPath, const std::string& displayPath, std::string& error) {
  if (!FontFace::Open(bodyPath, 16, error)) return false;
  paths_[0] = bodyPath;
  if (std::string missing; FontFace::Open(displayPath, 16, missing)) {
    paths_[1] = displayPath;
  } else {
    engine::Log::Info("no display font at {} (scripts/setup installs it): titles and buttons use {}", displayPath,
                      bodyPath);
  }
  StartAfresh(kFirstAtlasSize);
  return true;
}

int TextAtlas::IndexOf(engine::TextFont font) { return font == engine::TextFont::Display ? 1 : 0; }

// A face is opened once per size and stays in the map until destruction, so the pointer remains
// good. A failed opening returns null and is not remembered, so the next call tries again.
FontFace* TextAtlas::FaceOf(int face, int pixelSize) {
  if (paths_[face].empty()) face = 0;
  auto key = std::make_pair(face, pixelSize);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second.get();
  std::string error;
  auto opened = FontFace::Open(paths_[face], pixelSize, error);
  if (!opened) return nullptr;
  return faces_.emplace(key, std::move(opened)).first->second.get();
}

int TextAtlas::FaceFor(int face, int pixelSize, char32_t codepoint) {
  if (face == 0 || paths_[face].empty()) return 0;
  FontFace* display = FaceOf(face, pixelSize);
  return display && display->HasGlyph(codepoint) ? face : 0;
}

// Stored glyphs hold coordinates into the texture being replaced, so they must go, and references
// from GetGlyph die with them. Faces and kernings do not depend on the texture and stay.
void TextAtlas::StartAfresh(int size) {
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ReleaseOldTexture();
  oldTexture_ = texture_;
  size_ = size;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // Glyphs are drawn at their own size: one level is all the atlas has.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Cleared where it is kept, with no empty picture of its size made first; the gaps between
  // glyphs must read as no ink.
  GLint drawn = 0;
  // The clear below needs its own framebuffer and no scissor, which would limit it to a part of
  // the texture. Both are noted first and put back afterwards, so a restart in the middle of
  // drawing leaves them as they were.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLuint target = 0;
  glGenFramebuffers(1, &target);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glDisable(GL_SCISSOR_TEST);
  const GLfloat none[4] = {0, 0, 0, 0};
  glClearBufferfv(GL_COLOR, 0, none);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
  glDeleteFramebuffers(1, &target);
}

// An empty optional means only that the atlas is full. A missing or blank glyph still returns a
// value, with inked left false.
std::optional<Glyph> TextAtlas::Rasterise(FontFace& face, char32_t codepoint) {
  Glyph glyph;
  GlyphCell cell;
  if (!face.Render(codepoint, cell)) return glyph;  // the font has no such glyph: it takes no room
  glyph.advance = cell.advance;

  // The inked part of the cell the glyph was drawn in.
  int x0 = cell.width, y0 = cell.height, x1 = -1, y1 = -1;
  auto alphaAt = [&cell](int x, int y) { return cell.coverage[static_cast<size_t>(y * cell.width + x)]; };
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x)
      if (alphaAt(x, y) > 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return glyph;  // a space
  int w = x1 - x0 + 1, h = y1 - y0 + 1;
  // One texel is left free after each glyph and shelf so neighbours do not bleed into each other.
  // In a 1024 atlas with shelfX_ at 1010, a glyph 14 wide needs 1025 and opens a new shelf.
  if (shelfX_ + w + 1 > size_) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > size_) return std::nullopt;
  std::vector<std::uint8_t> coverage(static_cast<size_t>(w * h));
  // Atlas rows run bottom-up like every texture: store the glyph's bottom row first.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) coverage[static_cast<size_t>((h - 1 - y) * w + x)] = alphaAt(x0 + x, y0 + y);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are packed without padding; under GL's default alignment of 4, a row 7 wide would be read
  // as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RED, GL_UNSIGNED_BYTE, coverage.data());

  glyph.inked = true;
  // Cell rows count down from the top while the box counts up from the baseline. With an ascent of
  // 12, ink in rows 3 to 11 spans 0 to 9.
  glyph.min = {static_cast<float>(x0), static_cast<float>(face.ascent() - y1 - 1)};
  glyph.max = {static_cast<float>(x1 + 1), static_cast<float>(face.ascent() - y0)};
  float inv = 1.0f / static_cast<float>(size_);
  glyph.uvMin = {static_cast<float>(shelfX_) * inv, static_cast<float>(shelfY_) * inv};
  glyph.uvMax = {static_cast<float>(shelfX_ + w) * inv, static_cast<float>(shelfY_ + h) * inv};
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return glyph;
}

// Stored under the font asked for, even when the body face draws the character. The reference
// holds until the atlas is next started afresh.
const Glyph& TextAtlas::GetGlyph(engine::TextFont font, int pixelSize, char32_t codepoint) {
  static const Glyph kNone;
  auto key = std::make_tuple(IndexOf(font), pixelSize, codepoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  FontFace* face = FaceOf(FaceFor(IndexOf(font), pixelSize, codepoint), pixelSize);
  if (!face) return kNone;
  std::optional<Glyph> glyph = Rasterise(*face, codepoint);
  if (!glyph) {
    // No room left: start afresh, larger while it may grow.
    int size = std::min(size_ * 2, kLargestAtlasSize);
    if (size > size_) engine::Log::Info("text atlas full: growing it to {0}x{0}", size);
    else engine::Log::Info("text atlas full: starting it afresh");
    StartAfresh(size);
    glyph = Rasterise(*face, codepoint);
  }
  // A glyph that does not fit even an empty atlas is stored as a blank one, so asking again does
  // not restart the atlas each time.
  return glyphs_.emplace(key, glyph.value_or(Glyph{})).first->second;
}

float TextAtlas::Kerning(int face, int pixelSize, char32_t left, char32_t right) {
  auto key = std::make_tuple(face, pixelSize, left, right);
  if (auto it = kernings_.find(key); it != kernings_.end()) return it->second;
  // Only a pair drawn by one face kerns.
  float kerning = 0;
  int drawn = FaceFor(face, pixelSize, left);
  if (drawn == FaceFor(face, pixelSize, right))
    if (FontFace* f = FaceOf(drawn, pixelSize)) kerning = static_cast<float>(f->Kerning(left, right));
  return kernings_.emplace(key, kerning).first->second;
}

// Adds up advances and kernings just as Layout moves its pen, so the alignment matches what is
// placed. Measuring also rasterises glyphs not seen before, and may thereby replace the atlas.
float TextAtlas::LineWidth(int face, int pixelSize, const std::u32string& line) {
  engine::TextFont font = face ? engine::TextFont::Display : engine::TextFont::Body;
  float width = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    width += GetGlyph(font, pixelSize, line[i]).advance;
    if (i + 1 < line.size()) width += Kerning(face, pixelSize, line[i], line[i + 1]);
  }
  return width;
}

void TextAtlas::Layout(const std::string& utf8, engine::TextFont font, int pixelSize, const TextBox& box,
                       std::vector<PlacedGlyph>& out) {
  pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
  const int faceIndex = IndexOf(font);
  FontFace* face = FaceOf(faceIndex, pixelSize);
  if (!face) return;
  std::u32string text = DecodeUtf8(utf8);

  // Break into lines: at newlines, and with wrap where the next word would pass the box.
  std::vector<std::u32string> lines;
  std::u32string line, word;
  // Moves the pending word onto the line, or starts a new line with it when the joined width
  // passes the box. A word too wide for the box stays whole, since an empty line is never broken.
  auto flushWord = [&] {
    if (word.empty()) return;
    std::u32string joined = line + word;
    if (box.wrap && !line.empty() && LineWidth(faceIndex, pixelSize, joined) > box.width) {
      while (!line.empty() && line.back() == U' ') line.pop_back();
      lines.push_back(line);
      size_t start = word.find_first_not_of(U' ');
      line = start == std::u32string::npos ? std::u32string() : word.substr(start);
    } else {
      line = joined;
    }
    word.clear();
  };
  for (char32_t c : text) {
    if (c == U'\n') {
      flushWord();
      lines.push_back(line);
      line.clear();
    } else if (c == U' ' || BreaksAnywhere(c)) {
      // A space opens the next word instead of ending the last: "ab cd" splits into "ab" and "
      // cd". If " cd" wraps, flushWord drops its leading space.
      flushWord();
      word.push_back(c);
      if (BreaksAnywhere(c)) flushWord();
    } else {
      word.push_back(c);
    }
  }
  flushWord();
  lines.push_back(line);

  float vertical = engine::VerticalFraction(box.alignment), horizontal = engine::HorizontalFraction(box.alignment);
  float blockHeight = static_cast<float>(face->lineSkip()) * static_cast<float>(lines.size());
  // Shares out the spare height: a box of 100 with a block of 40 and a fraction of 0.5 puts the
  // top at 70, leaving 30 above and below.
  float top = box.height - vertical * (box.height - blockHeight);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::u32string& l = lines[i];
    float baseline = top - static_cast<float>(face->ascent()) - static_cast<float>(i) * static_cast<float>(face->lineSkip());
    // A line of 120 in a box of 200 starts at 40 with a fraction of 0.5. An unwrapped line wider
    // than the box gives a negative start and overhangs.
    float pen = (box.width - LineWidth(faceIndex, pixelSize, l)) * horizontal;
    for (size_t k = 0; k < l.size(); ++k) {
      // This call may replace the atlas, so texture_ is read only after it; glyphs of one label
      // can then come from two textures.
      const Glyph& g = GetGlyph(font, pixelSize, l[k]);
      if (g.inked)
        out.push_back({{pen + g.min.x, baseline + g.min.y}, {pen + g.max.x, baseline + g.max.y}, g.uvMin, g.uvMax, texture_});
      pen += g.advance;
      if (k + 1 < l.size()) pen += Kerning(faceIndex, pixelSize, l[k], l[k + 1]);
    }
  }
}

}  // namespace backends

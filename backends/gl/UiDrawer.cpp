/*
 * Draws the canvases one after another as blended quads. Images and text become quads in stream_,
 * and neighbouring quads with the same shader, texture and clip are gathered in batches_. Flush
 * uploads the stream, draws the batches in the order they were added and empties both for the next
 * canvas. With the depth test off, that order alone decides what covers what.
 */
#include "backends/gl/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace backends {

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// One unit is one pixel, with the origin at the lower left. The wide depth range keeps elements
// moved along z from being cut away.
engine::Mat4 OverlayProjection(int width, int height) {
  return glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -100000.0f, 100000.0f);
}

// At a width of 800, an ndc.x of 0.25 lands at 0.625 * 800 = 500. A w near zero cannot be divided
// by and gives the origin instead.
Vec2 ToPixels(const engine::Mat4& viewProjection, Vec3 world, int width, int height) {
  Vec4 clip = viewProjection * Vec4(world, 1.0f);
  if (std::abs(clip.w) < 1e-6f) return Vec2(0);
  Vec2 ndc = Vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width), (ndc.y * 0.5f + 0.5f) * static_cast<float>(height)};
}

bool SameClip(const std::optional<engine::Rect>& a, const std::optional<engine::Rect>& b) {
  return a.has_value() == b.has_value() && (!a || *a == *b);
}

}  // namespace

UiDrawer::UiDrawer(ShaderLibrary& shaders, GpuCache& cache, TextAtlas& atlas)
    : shaders_(shaders), cache_(cache), atlas_(atlas) {}

// Only the last batch is tried, because joining an earlier one would change the drawing order:
// textures A, B, A make three batches. Each batch is thus one unbroken run of quads in the stream.
void UiDrawer::AddQuadTo(MaterialShader& shader, GLuint texture, const std::optional<engine::Rect>& clip,
                         const Quad& quad) {
  size_t index = stream_.Add(quad);
  if (!batches_.empty()) {
    Batch& last = batches_.back();
    if (last.shader == &shader && last.texture == texture && SameClip(last.clip, clip)) {
      ++last.quadCount;
      return;
    }
  }
  batches_.push_back({&shader, texture, clip, index, 1});
}

void UiDrawer::AddItem(const engine::UiDrawItem& item, const engine::Mat4& viewProjection, int width, int height) {
  if (item.color.a <= 0) return;
  if (auto* image = dynamic_cast<engine::Image*>(item.graphic)) {
    // An image without a sprite or texture keeps the white texture and shows as a plain rectangle
    // of its colour.
    GLuint texture = cache_.whiteTexture();
    Vec2 uvMin(0), uvMax(1);
    if (image->sprite && image->sprite->texture()) {
      const engine::Sprite& s = *image->sprite;
      texture = cache_.Texture(s.texture());
      float tw = static_cast<float>(s.texture()->width()), th = static_cast<float>(s.texture()->height());
      // Turns the sprite's rectangle from texels into fractions: x 32 and width 64 in a texture
      // 128 wide give 0.25 to 0.75.
      uvMin = {s.rect().x / tw, s.rect().y / th};
      uvMax = {(s.rect().x + s.rect().width) / tw, (s.rect().y + s.rect().height) / th};
    }
    AddQuadTo(shaders_.sprite(), texture, item.clip, MakeQuad(item.corners, uvMin, uvMax, item.color));
  } else if (dynamic_cast<engine::Text*>(item.graphic)) {
    AddText(item, viewProjection, width, height);
  }
}

void UiDrawer::AddText(const engine::UiDrawItem& item, const engine::Mat4& viewProjection, int width, int height) {
  auto& text = static_cast<engine::Text&>(*item.graphic);
  if (text.text.empty()) return;
  engine::Rect r = text.drawRect();
  engine::Mat4 toWorld = text.transform()->localToWorldMatrix();
  // Glyphs are rasterised at the size they cover on screen, so text stays sharp at any scale.
  Vec2 a = ToPixels(viewProjection, Vec3(toWorld * Vec4(0, 0, 0, 1)), width, height);
  Vec2 b = ToPixels(viewProjection, Vec3(toWorld * Vec4(1, 0, 0, 1)), width, height);
  // Measures one label unit along its x axis on screen. At 2.5 pixels per unit, a font size of 20
  // is rasterised at 50.
  float pixelsPerUnit = glm::length(b - a);
  if (pixelsPerUnit < 1e-4f) return;
  int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit));
  if (pixelSize < 1) return;
  float unitsPerPixel = 1.0f / pixelsPerUnit;
  if (pixelSize > TextAtlas::kLargestPixelSize) {
    // Very large labels are drawn from the largest size, magnified.
    unitsPerPixel *= static_cast<float>(pixelSize) / TextAtlas::kLargestPixelSize;
    // Lowered only after the ratio was taken from the full size: 800 doubles unitsPerPixel, so
    // glyphs drawn at 400 still cover the intended area.
    pixelSize = TextAtlas::kLargestPixelSize;
  }
  // The box is given in raster pixels, and the lambda below multiplies by the same unitsPerPixel
  // to return to label units.
  TextBox box{r.width / unitsPerPixel, r.height / unitsPerPixel, text.alignment, text.wrap};
  // Layout appends, so glyphs of the label before must be removed first.
  glyphs_.clear();
  atlas_.Layout(text.text, text.font, pixelSize, box, glyphs_);
  for (const PlacedGlyph& g : glyphs_) {
    auto at = [&](float px, float py) {
      return Vec3(toWorld * Vec4(r.x + px * unitsPerPixel, r.y + py * unitsPerPixel, 0, 1));
    };
    std::array<Vec3, 4> corners = {at(g.min.x, g.min.y), at(g.min.x, g.max.y), at(g.max.x, g.max.y), at(g.max.x, g.min.y)};
    // Uses each glyph's own texture, since the atlas may be replaced partway through a label; the
    // batch then splits there.
    AddQuadTo(shaders_.text(), g.texture, item.clip, MakeQuad(corners, g.uvMin, g.uvMax, item.color));
  }
}

void UiDrawer::Flush(const FrameUniforms& frame) {
  stream_.Upload();
  const engine::Mat4 identity(1.0f);
  for (const Batch& batch : batches_) {
    if (batch.clip) {
      glEnable(GL_SCISSOR_TEST);
      const engine::Rect& c = *batch.clip;
      // GL rejects a negative scissor size, so such a clip becomes zero and draws nothing.
      glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(c.y)),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(c.width))), static_cast<GLsizei>(std::max(0.0f, std::ceil(c.height))));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    shaders_.Bind(*batch.shader, frame, nullptr, batch.texture, cache_);
    // The corners are already in world space, so no model transform may be applied again.
    ShaderLibrary::SetModel(*batch.shader, identity);
    stream_.Draw(batch.firstQuad, batch.quadCount);
  }
  glDisable(GL_SCISSOR_TEST);
  stream_.Clear();
  batches_.clear();
}

void UiDrawer::DrawCanvases(int width, int height, float time) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: half over half gives 0.5 + 0.5 * 0.5 =
  // 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (engine::Canvas* canvas : engine::Canvas::CanvasesInDrawOrder()) {
    std::vector<engine::UiDrawItem> items = canvas->CollectDrawItems();
    FrameUniforms frame;
    frame.time = time;
    // A canvas that is not an overlay but has no camera is also drawn with the overlay projection.
    engine::Camera* camera = canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay ? nullptr : canvas->eventCamera();
    if (camera) {
      frame.viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
      frame.cameraPosition = camera->transform()->position();
    } else {
      frame.viewProjection = OverlayProjection(width, height);
      frame.cameraPosition = Vec3(static_cast<float>(width) / 2, static_cast<float>(height) / 2, -1000.0f);
    }
    for (const engine::UiDrawItem& item : items) AddItem(item, frame.viewProjection, width, height);
    // Flushed per canvas, as the quads waiting in the stream share this canvas's view and
    // projection.
    Flush(frame);
  }
  // Depth writes are turned back on because a depth clear obeys this mask too.
  glDepthMask(GL_TRUE);
}

}  // namespace backends

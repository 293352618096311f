#pragma once
// Draws the UI: every root canvas in draw order, images and texts as the canvas lists them, cut
// to their masks with the scissor.
#include <vector>

#include "backends/gl/QuadStream.h"
#include "backends/gl/ShaderLibrary.h"
#include "backends/gl/TextAtlas.h"
#include "engine/ui/Canvas.h"

namespace backends {

class UiDrawer {
 public:
  UiDrawer(ShaderLibrary& shaders, GpuCache& cache, TextAtlas& atlas);
  UiDrawer(const UiDrawer&) = delete;
  UiDrawer& operator=(const UiDrawer&) = delete;

  void DrawCanvases(int width, int height, float time);

 private:
  struct Batch {
    MaterialShader* shader;
    GLuint texture;
    std::optional<engine::Rect> clip;
    size_t firstQuad;
    size_t quadCount;
  };

  void AddItem(const engine::UiDrawItem& item, const engine::Mat4& viewProjection, int width, int height);
  void AddText(const engine::UiDrawItem& item, const engine::Mat4& viewProjection, int width, int height);
  void AddQuadTo(MaterialShader& shader, GLuint texture, const std::optional<engine::Rect>& clip, const Quad& quad);
  void Flush(const FrameUniforms& frame);

  ShaderLibrary& shaders_;
  GpuCache& cache_;
  TextAtlas& atlas_;
  QuadStream stream_;
  std::vector<Batch> batches_;
  std::vector<PlacedGlyph> glyphs_;
};

}  // namespace backends

#pragma once
// Draws one frame of the live scenes: every camera's world, then one finishing pass over it
// that smooths its edges when the render settings ask for anti-aliasing and adds the post
// effect when a camera has an enabled post layer and a volume is on, then the UI canvases.
// The edges are smoothed from the drawn picture instead of multisampled: under a software
// renderer, and on the phones' GPUs whose fill rate is what limits them, multisampling costs
// several times the shading of the whole frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/gl/FrameTargets.h"
#include "backends/gl/GpuCache.h"
#include "backends/gl/SceneDrawer.h"
#include "backends/gl/ShaderLibrary.h"
#include "backends/gl/TextAtlas.h"
#include "backends/gl/UiDrawer.h"

namespace backends {

class GlRenderer {
 public:
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Rounded, for titles, numbers and buttons (fonts-quicksand); the body face stands in without it.
  static constexpr const char* kDisplayFontPath = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

  GlRenderer() = default;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer();

  // Needs a current GL 3.3 context; false with the reason when the sprite shader or the font fails.
  bool Initialize(std::string& error);
  void DrawFrame(int width, int height);
  // Shows the last frame in the window's own framebuffer, `width` x `height` pixels.
  void BlitToWindow(int width, int height);
  // The last frame, RGBA rows from the top down.
  bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

 private:
  // The weight of the post effect this frame, 0 when it is off.
  static float PostWeight();
  // One full-screen draw of the finishing pass with `p`, the world's picture bound to read.
  void FinishingDraw(GlProgram& p, float post, bool smooth);

  std::unique_ptr<ShaderLibrary> shaders_;
  std::unique_ptr<GpuCache> cache_;
  std::unique_ptr<TextAtlas> atlas_;
  std::unique_ptr<SceneDrawer> scene_;
  std::unique_ptr<UiDrawer> ui_;
  std::unique_ptr<FrameTargets> targets_;
  GLuint emptyVao_ = 0;
  bool drawn_ = false;
};

}  // namespace backends

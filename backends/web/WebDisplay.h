#pragma once
// The game in a browser page: a WebGL2 context on the page's canvas, sized with the page and its
// device pixel ratio. It feeds pointer, touch and keyboard input from the page's listeners into
// the engine's input, pauses while the tab is hidden, and draws each frame with the GL renderer.
#include <memory>
#include <string>

#include "engine/platform/Display.h"

namespace backends {

class GlRenderer;

class WebDisplay : public engine::Display {
 public:
  // Null, with the reason in `error`, when the page's canvas has no WebGL2.
  static std::unique_ptr<WebDisplay> Open(const std::string& canvasSelector, std::string& error);
  ~WebDisplay() override;
  WebDisplay(const WebDisplay&) = delete;
  WebDisplay& operator=(const WebDisplay&) = delete;

  bool PollEvents(engine::InputState& input) override;
  void Present() override;
  float FrameSeconds() override;
  bool SaveScreenshot(const std::string& path) override;
  bool paused() const override { return paused_; }

  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }

 private:
  WebDisplay() = default;
  // Follows the canvas's size on the page; true when it changed.
  bool UpdatePixelSize();

  std::string canvas_;
  int context_ = 0;
  std::unique_ptr<GlRenderer> renderer_;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  double lastFrameMs_ = 0;
  bool paused_ = false;
  bool resumed_ = false;
};

}  // namespace backends

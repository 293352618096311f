#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context. It feeds mouse, touch and
// keyboard into the engine's input, pauses while the window is out of focus or minimised, and
// draws each frame with the GL renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Display.h"

struct SDL_Window;

namespace backends {

class GlRenderer;

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title = "mergedrop";
  // Tests and benchmarks draw into a window nobody sees.
  bool hidden = false;
  // SDL falls back to its offscreen driver when there is no X11 or Wayland; a game window there
  // would be invisible, so only tests, benchmarks and an explicit SDL_VIDEODRIVER=offscreen
  // accept it.
  bool allowOffscreen = false;
  // Above 0: every frame counts as this long (repeatable scripted runs), no pause on focus loss.
  float fixedFrameSeconds = 0;
};

// Why no window could be opened.
enum class WindowFailure { NoDisplay, LargerThanScreen, Other };

class SdlDisplay : public engine::Display {
 public:
  // Null, with the reason in `error` (and its kind in `failure`), when no window can be opened.
  // A window to be seen must fit the screen.
  static std::unique_ptr<SdlDisplay> Open(const WindowOptions& options, std::string& error,
                                          WindowFailure* failure = nullptr);
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  bool PollEvents(engine::InputState& input) override;
  void Present() override;
  float FrameSeconds() override;
  bool SaveScreenshot(const std::string& path) override;
  bool paused() const override { return paused_; }

  // Waits until the GPU has drawn everything asked of it (benchmarks time whole frames).
  void Finish() const;
  // The last presented frame, RGBA rows from the top down.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }

 private:
  SdlDisplay() = default;
  void UpdatePixelSize();
  void ToggleFullscreen();
  engine::Vec2 ToScreen(int windowX, int windowY) const;
  void WaitForFrameRate();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  std::unique_ptr<GlRenderer> renderer_;
  WindowOptions options_;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  bool paused_ = false;
  bool hadFocus_ = false;
  bool resumed_ = false;
  std::uint64_t lastFrameTicks_ = 0;
  std::uint64_t presentTicks_ = 0;
};

}  // namespace backends

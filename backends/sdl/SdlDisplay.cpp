#include "backends/sdl/SdlDisplay.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "backends/gl/Gl.h"
#include "backends/gl/GlRenderer.h"
#include "backends/gl/PngWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace backends {

namespace {

// A frame longer than this (a breakpoint, a dragged window) counts as this long.
constexpr float kLongestFrameSeconds = 0.25f;

bool ExplicitlyOffscreen() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && std::strcmp(driver, "offscreen") == 0;
}

// Loads the GL libraries SDL will ask for and Mesa's driver, so that the first context finds them
// in memory. Relocating the driver and the LLVM it brings is most of what a first context costs,
// and needs nothing from the display, so it runs beside SDL's connecting to it. Mesa installs its
// drivers as one library under every driver's name: any name loads the one the display will pick.
// Each is opened as its own user opens it (SDL, libglvnd, Mesa), so symbols resolve as they would
// have, and stays loaded, as the context keeps them. A machine whose GL is not Mesa's loads only
// libGL.
void PreloadGlDriver() {
  dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
  void* mesa = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!mesa) return;
  // Where Mesa looks: the first folder LIBGL_DRIVERS_PATH names, else "dri" beside its libraries.
  std::string folder;
  if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH"); paths && *paths) {
    folder = paths;
    folder.resize(folder.find(':') == std::string::npos ? folder.size() : folder.find(':'));
  } else {
    char origin[4096] = {};
    if (dlinfo(mesa, RTLD_DI_ORIGIN, origin) != 0) return;
    folder = std::string(origin) + "/dri";
  }
  dlopen((folder + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
}

// While it lives, the input method SDL opens with the display gets no compose table: the game reads
// keys, never text, and parsing the locale's table (thousands of sequences) is half of what
// connecting to the display costs. The player's own setting is back once it is gone. It changes
// the environment, so it is made before, and gone after, any other thread of the window's.
class WithoutComposeTable {
 public:
  WithoutComposeTable() {
    if (const char* own = std::getenv(kVariable)) own_ = own;
    setenv(kVariable, "/dev/null", 1);
  }
  ~WithoutComposeTable() {
    if (own_) setenv(kVariable, own_->c_str(), 1);
    else unsetenv(kVariable);
  }
  WithoutComposeTable(const WithoutComposeTable&) = delete;
  WithoutComposeTable& operator=(const WithoutComposeTable&) = delete;

 private:
  static constexpr const char* kVariable = "XCOMPOSEFILE";
  std::optional<std::string> own_;
};

bool CreateContext(SDL_Window* window, void*& context, std::string& error) {
  context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::Open(const WindowOptions& options, std::string& error, WindowFailure* failure) {
  WindowFailure ignored;
  WindowFailure& kind = failure ? *failure : ignored;
  kind = WindowFailure::NoDisplay;
  // Touches arrive as mouse events, so one pointer path serves both; the mouse never fakes touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Wayland needs XDG_RUNTIME_DIR; without it, asking for Wayland only prints a confusing error.
  if (!std::getenv("XDG_RUNTIME_DIR")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,offscreen");
  // The events first: they load SDL's own D-Bus library, and the library loader serves one thread
  // at a time, so that load must not queue behind the driver's.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    error = std::string("no display (") + SDL_GetError() + ")";
    return nullptr;
  }
  std::unique_ptr<SdlDisplay> display(new SdlDisplay());
  WithoutComposeTable noCompose;
  std::jthread driver(PreloadGlDriver);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display (") + SDL_GetError() + ")";
    return nullptr;
  }
  display->videoStarted_ = true;
  display->options_ = options;
  const char* video = SDL_GetCurrentVideoDriver();
  bool offscreen = video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0);
  if (offscreen && !options.allowOffscreen && !ExplicitlyOffscreen()) {
    error = "no display (neither X11 nor Wayland is running)";
    return nullptr;  // the destructor gives the video subsystem back
  }
  SDL_Rect screen;
  if (!offscreen && !options.hidden && SDL_GetDisplayBounds(0, &screen) == 0 &&
      (options.width > screen.w || options.height > screen.h)) {
    kind = WindowFailure::LargerThanScreen;
    error = fmt::format("a {}x{} window is larger than the screen ({}x{})", options.width, options.height, screen.w,
                        screen.h);
    return nullptr;
  }
  kind = WindowFailure::Other;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Depth and multisampling live in the renderer's own framebuffers.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  display->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
  if (!display->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  if (!CreateContext(display->window_, display->context_, error)) return nullptr;
  // Vsync paces the frames; a platform that refuses it is paced by WaitForFrameRate alone.
  if (options.fixedFrameSeconds > 0 || SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);

  display->renderer_ = std::make_unique<GlRenderer>();
  if (!display->renderer_->Initialize(error)) return nullptr;
  display->UpdatePixelSize();
  display->lastFrameTicks_ = SDL_GetPerformanceCounter();
  display->presentTicks_ = display->lastFrameTicks_;
  return display;
}

SdlDisplay::~SdlDisplay() {
  renderer_.reset();  // its GL objects need the context
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlDisplay::UpdatePixelSize() {
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
  engine::Screen::SetSize(pixelWidth_, pixelHeight_);
}

engine::Vec2 SdlDisplay::ToScreen(int windowX, int windowY) const {
  // Window points to drawable pixels (high-DPI), origin moved to the bottom-left.
  float sx = windowWidth_ > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_) : 1.0f;
  float sy = windowHeight_ > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_) : 1.0f;
  return {static_cast<float>(windowX) * sx, static_cast<float>(pixelHeight_) - static_cast<float>(windowY) * sy};
}

void SdlDisplay::ToggleFullscreen() {
  bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdatePixelSize();
}

bool SdlDisplay::PollEvents(engine::InputState& input) {
  bool scripted = options_.fixedFrameSeconds > 0;
  SDL_Event e;
  // While paused nothing runs, so wait for the window to come back instead of spinning.
  bool waiting = paused_;
  while (waiting ? SDL_WaitEventTimeout(&e, 100) : SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdatePixelSize();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            // Nothing new is drawn while paused; show the last frame again where it was uncovered.
            if (paused_) {
              renderer_->BlitToWindow(pixelWidth_, pixelHeight_);
              SDL_GL_SwapWindow(window_);
            }
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Only a window that had the focus can lose it: without a window manager the focus
            // may never come, and the game runs all the same.
            if (!scripted && !options_.hidden && hadFocus_) paused_ = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            if (!scripted && !options_.hidden) paused_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            hadFocus_ = true;
            if (paused_) resumed_ = true;
            paused_ = false;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            if (paused_) resumed_ = true;
            paused_ = false;
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) input.PointerDown(ToScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) input.PointerUp(ToScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        input.PointerMove(ToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEWHEEL: {
        // A "natural" wheel reports its turns reversed.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.Wheel(engine::Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        else if (!e.key.repeat) input.KeyDown(SDL_GetKeyName(e.key.keysym.sym));
        break;
      case SDL_KEYUP:
        input.KeyUp(SDL_GetKeyName(e.key.keysym.sym));
        break;
      default:
        break;
    }
    waiting = paused_;
  }
  return true;
}

float SdlDisplay::FrameSeconds() {
  if (options_.fixedFrameSeconds > 0) return options_.fixedFrameSeconds;
  std::uint64_t now = SDL_GetPerformanceCounter();
  float seconds = static_cast<float>(now - lastFrameTicks_) / static_cast<float>(SDL_GetPerformanceFrequency());
  lastFrameTicks_ = now;
  if (resumed_) {
    // The time spent away is not game time: the first frame back is an ordinary one.
    resumed_ = false;
    seconds = 1.0f / 60.0f;
  }
  return std::min(seconds, kLongestFrameSeconds);
}

void SdlDisplay::WaitForFrameRate() {
  int target = engine::Runtime::HasCurrent() ? engine::Runtime::Current().clock().targetFrameRate : 0;
  if (target <= 0 || options_.fixedFrameSeconds > 0) return;
  double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  double wanted = 1.0 / target;
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - presentTicks_) / frequency;
  if (spent < wanted) SDL_Delay(static_cast<Uint32>((wanted - spent) * 1000.0));
  presentTicks_ = SDL_GetPerformanceCounter();
}

void SdlDisplay::Present() {
  // The game's screen, scaled to the window: the same but for a replay of a larger screen.
  renderer_->DrawFrame(engine::Screen::width(), engine::Screen::height());
  renderer_->BlitToWindow(pixelWidth_, pixelHeight_);
  SDL_GL_SwapWindow(window_);
  WaitForFrameRate();
}

void SdlDisplay::Finish() const { glFinish(); }

bool SdlDisplay::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  return renderer_->ReadFrame(rgba, width, height);
}

bool SdlDisplay::SaveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  if (!ReadPixels(rgba, width, height)) {
    engine::Log::Error("cannot save screenshot {}: no frame has been drawn yet", path);
    return false;
  }
  return WritePng(path, rgba, width, height);
}

}  // namespace backends

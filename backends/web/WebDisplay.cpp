#include "backends/web/WebDisplay.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "backends/gl/GlRenderer.h"
#include "backends/gl/PngWriter.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace backends {

namespace {

constexpr float kLongestFrameSeconds = 0.25f;

enum class PageEventKind { PointerDown = 0, PointerMove = 1, PointerUp = 2, KeyDown = 3, KeyUp = 4, Hidden = 5, Shown = 6 };

struct PageEvent {
  PageEventKind kind;
  float x = 0;  // CSS pixels from the canvas's top-left corner
  float y = 0;
  std::string key;
};

// What the page's listeners reported since the last frame, in order.
std::deque<PageEvent>& PendingEvents() {
  static std::deque<PageEvent> events;
  return events;
}

// The page's listeners: the primary pointer of mouse, pen and touch alike (a press captures the
// pointer, so a drag that leaves the canvas still ends), keys in SDL's spelling, and the tab's
// visibility. Each calls back into the exported functions below.
EM_JS(void, InstallPageListeners, (const char* selector), {
  const canvas = document.querySelector(UTF8ToString(selector));
  const point = (e) => {
    const box = canvas.getBoundingClientRect();
    return [e.clientX - box.left, e.clientY - box.top];
  };
  const pointer = (kind) => (e) => {
    if (!e.isPrimary) return;
    if (kind === 0) {
      canvas.setPointerCapture(e.pointerId);
      e.preventDefault();
    }
    const [x, y] = point(e);
    Module._mergedrop_page_pointer(kind, x, y);
  };
  canvas.addEventListener('pointerdown', pointer(0));
  canvas.addEventListener('pointermove', pointer(1));
  canvas.addEventListener('pointerup', pointer(2));
  canvas.addEventListener('pointercancel', pointer(2));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  const names = {' ': 'Space', 'Enter': 'Return', 'ArrowLeft': 'Left', 'ArrowRight': 'Right', 'ArrowUp': 'Up',
                 'ArrowDown': 'Down'};
  const key = (down) => (e) => {
    if (e.repeat && down) return;
    const name = names[e.key] || (e.key.length === 1 ? e.key.toUpperCase() : e.key);
    Module.ccall('mergedrop_page_key', null, ['number', 'string'], [down ? 1 : 0, name]);
  };
  window.addEventListener('keydown', key(true));
  window.addEventListener('keyup', key(false));
  document.addEventListener('visibilitychange', () => Module._mergedrop_page_visibility(document.hidden ? 1 : 0));
});

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void mergedrop_page_pointer(int kind, float x, float y) {
  PendingEvents().push_back({static_cast<PageEventKind>(std::clamp(kind, 0, 2)), x, y, {}});
}
EMSCRIPTEN_KEEPALIVE void mergedrop_page_key(int down, const char* name) {
  PendingEvents().push_back({down ? PageEventKind::KeyDown : PageEventKind::KeyUp, 0, 0, name ? name : ""});
}
EMSCRIPTEN_KEEPALIVE void mergedrop_page_visibility(int hidden) {
  PendingEvents().push_back({hidden ? PageEventKind::Hidden : PageEventKind::Shown, 0, 0, {}});
}
}

std::unique_ptr<WebDisplay> WebDisplay::Open(const std::string& canvasSelector, std::string& error) {
  std::unique_ptr<WebDisplay> display(new WebDisplay());
  display->canvas_ = canvasSelector;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = false;
  // The renderer multisamples its own targets; the page's buffer is only blitted to.
  attributes.antialias = false;
  attributes.premultipliedAlpha = false;
  attributes.preserveDrawingBuffer = false;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
  if (context <= 0) {
    error = "the page's canvas " + canvasSelector + " has no WebGL2";
    return nullptr;
  }
  display->context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);
  display->UpdatePixelSize();
  display->renderer_ = std::make_unique<GlRenderer>();
  if (!display->renderer_->Initialize(error)) return nullptr;
  InstallPageListeners(canvasSelector.c_str());
  display->paused_ = EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0;
  display->lastFrameMs_ = emscripten_get_now();
  return display;
}

WebDisplay::~WebDisplay() {
  renderer_.reset();  // its GL objects go while the context is current
  if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

bool WebDisplay::UpdatePixelSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  double ratio = emscripten_get_device_pixel_ratio();
  int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  if (width == pixelWidth_ && height == pixelHeight_) return false;
  pixelWidth_ = width;
  pixelHeight_ = height;
  emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
  engine::Screen::SetSize(width, height);
  return true;
}

bool WebDisplay::PollEvents(engine::InputState& input) {
  UpdatePixelSize();
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  // CSS pixels to drawing-buffer pixels, origin moved to the bottom-left.
  float sx = cssWidth > 0 ? static_cast<float>(pixelWidth_ / cssWidth) : 1.0f;
  float sy = cssHeight > 0 ? static_cast<float>(pixelHeight_ / cssHeight) : 1.0f;
  auto toScreen = [&](const PageEvent& e) {
    return engine::Vec2(e.x * sx, static_cast<float>(pixelHeight_) - e.y * sy);
  };
  auto& events = PendingEvents();
  // A quick tap can bring its press and its release within one frame: the release waits for the
  // next frame, so the game sees the press it belongs to.
  bool pressed = false;
  while (!events.empty()) {
    if (pressed && events.front().kind == PageEventKind::PointerUp) break;
    PageEvent e = std::move(events.front());
    events.pop_front();
    switch (e.kind) {
      case PageEventKind::PointerDown:
        input.PointerDown(toScreen(e));
        pressed = true;
        break;
      case PageEventKind::PointerMove: input.PointerMove(toScreen(e)); break;
      case PageEventKind::PointerUp: input.PointerUp(toScreen(e)); break;
      case PageEventKind::KeyDown: input.KeyDown(e.key); break;
      case PageEventKind::KeyUp: input.KeyUp(e.key); break;
      case PageEventKind::Hidden: paused_ = true; break;
      case PageEventKind::Shown:
        if (paused_) resumed_ = true;
        paused_ = false;
        break;
    }
  }
  return true;
}

float WebDisplay::FrameSeconds() {
  double now = emscripten_get_now();
  float seconds = static_cast<float>((now - lastFrameMs_) / 1000.0);
  lastFrameMs_ = now;
  if (resumed_) {
    // The time spent away is not game time: the first frame back is an ordinary one.
    resumed_ = false;
    seconds = 1.0f / 60.0f;
  }
  return std::clamp(seconds, 0.0f, kLongestFrameSeconds);
}

void WebDisplay::Present() {
  renderer_->DrawFrame(pixelWidth_, pixelHeight_);
  renderer_->BlitToWindow(pixelWidth_, pixelHeight_);
}

bool WebDisplay::SaveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  if (!renderer_->ReadFrame(rgba, width, height)) {
    engine::Log::Error("cannot save screenshot {}: no frame has been drawn yet", path);
    return false;
  }
  return WritePng(path, rgba, width, height);
}

}  // namespace backends

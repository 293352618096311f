#include "tests/backends/DisplayKeeper.h"

#include <memory>
#include <string>

#include "backends/sdl/SdlDisplay.h"

// What the GL stack and SDL keep until exit is theirs, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa\n"
         "leak:libGLX_mesa\n"
         "leak:libGLdispatch\n"
         "leak:libdbus\n"
         "leak:libX11\n"
         "leak:libSDL2\n"
         "leak:libasound\n";
}

namespace backends {

bool KeepDriversLoaded() {
  // Reachable from here until exit, so never reported itself.
  static SdlDisplay* kept = [] {
    WindowOptions options;
    options.width = 8;
    options.height = 8;
    options.hidden = true;
    options.allowOffscreen = true;
    std::string error;
    return SdlDisplay::Open(options, error).release();
  }();
  return kept != nullptr;
}

}  // namespace backends

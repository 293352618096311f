/*
 * Passes an address to SDL; on failure logs SDL's reason and returns false.
 */
#include "backends/sdl/SdlUrlOpener.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace backends {

bool SdlUrlOpener::Open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine::Log::Warning("cannot open {} in the browser: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace backends

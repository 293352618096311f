/*
 * Looks a key up in SDL by name and returns SDL's spelling of it.
 */
#include "backends/sdl/SdlKeys.h"

#include <SDL2/SDL.h>

namespace backends {

std::string KeyName(const std::string& name) {
  SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  return key == SDLK_UNKNOWN ? std::string() : std::string(SDL_GetKeyName(key));
}

}  // namespace backends

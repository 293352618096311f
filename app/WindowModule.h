#pragma once
// The window's devices, from the module built beside the game (backends/sdl/WindowDevices.h).
#include <string>

#include "backends/sdl/WindowDevices.h"

namespace app {

// Loaded at the first call and kept for the rest of the run; null, with the reason in `error`,
// when the module cannot be loaded.
backends::WindowDevices* WindowDevices(std::string& error);

}  // namespace app

#pragma once
// The window's devices and the sound device, from the modules built beside the game
// (backends/sdl/WindowDevices.h, backends/sdl/SdlMixer.h).
#include <memory>
#include <string>

#include "backends/sdl/WindowDevices.h"
#include "engine/audio/Mixer.h"

namespace app {

// Loaded at the first call and kept for the rest of the run; null, with the reason in `error`,
// when the module cannot be loaded.
backends::WindowDevices* WindowDevices(std::string& error);

// The sound device, its module loaded at the first call and kept; null, with the reason in
// `error`, when the module cannot be loaded or no device opens.
std::unique_ptr<engine::Mixer> OpenSound(std::string& error);

}  // namespace app

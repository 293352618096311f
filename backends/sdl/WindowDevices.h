#pragma once
// What only a game window needs: the SDL2 window with its GL drawing, the system browser and SDL's
// key names. They are built into a module of their own that the app loads the first time it needs
// one, so a headless run never maps SDL, its font libraries, or the dozens of libraries those pull
// in. The sound device is the sound module's (SdlMixer.h), loaded only by a run that plays sound.
#include <memory>
#include <string>

#include "backends/sdl/SdlDisplay.h"

namespace engine {
class UrlOpener;
}  // namespace engine

namespace backends {

class WindowDevices {
 public:
  virtual ~WindowDevices() = default;
  // As SdlDisplay::Open; the window sets the engine's screen size to its drawable pixels.
  virtual std::unique_ptr<engine::Display> OpenWindow(const WindowOptions& options, std::string& error,
                                                      WindowFailure* failure) = 0;
  virtual std::unique_ptr<engine::UrlOpener> Browser() = 0;
  // As KeyName in SdlKeys.h.
  virtual std::string KeyName(const std::string& name) = 0;
};

// The module's one entry point, looked up by this name: the devices, alive as long as the module.
inline constexpr const char* kWindowDevicesEntry = "MergedropWindowDevices";
using WindowDevicesEntry = WindowDevices* (*)();

}  // namespace backends

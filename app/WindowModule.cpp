#include "app/WindowModule.h"

#include <dlfcn.h>

namespace app {

backends::WindowDevices* WindowDevices(std::string& error) {
  static backends::WindowDevices* devices = nullptr;
  static std::string failure;
  if (!devices && failure.empty()) {
    // Never closed: the window, the sound device and SDL itself live until the process ends.
    // Global, as linking SDL into the program made it: the drivers and plugins SDL loads see
    // the libraries it came with.
    if (void* module = dlopen(MERGEDROP_WINDOW_MODULE, RTLD_NOW | RTLD_GLOBAL)) {
      if (auto entry = reinterpret_cast<backends::WindowDevicesEntry>(dlsym(module, backends::kWindowDevicesEntry)))
        devices = entry();
      else
        failure = std::string(MERGEDROP_WINDOW_MODULE) + " has no " + backends::kWindowDevicesEntry;
    } else {
      const char* why = dlerror();
      failure = why ? why : "the window module " MERGEDROP_WINDOW_MODULE " cannot be loaded";
    }
  }
  if (!devices) error = failure;
  return devices;
}

}  // namespace app

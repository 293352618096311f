#include "app/WindowModule.h"

#include <dlfcn.h>

#include "backends/sdl/SdlMixer.h"

namespace app {

namespace {

// The entry point `entry` of the module at `path`, or null with the reason in `error`.
void* ModuleEntry(const char* path, const char* entry, std::string& error) {
  // Never closed: the window, the sound device and SDL itself live until the process ends.
  // Local: every library a module, SDL or a driver loads names what it needs, and a library
  // loaded later (Mesa's driver, LLVM) looks each of its symbols up past every global one first.
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    error = why ? why : std::string("the module ") + path + " cannot be loaded";
    return nullptr;
  }
  void* found = dlsym(module, entry);
  if (!found) error = std::string(path) + " has no " + entry;
  return found;
}

}  // namespace

backends::WindowDevices* WindowDevices(std::string& error) {
  static backends::WindowDevices* devices = nullptr;
  static std::string failure;
  if (!devices && failure.empty()) {
    if (void* entry = ModuleEntry(MERGEDROP_WINDOW_MODULE, backends::kWindowDevicesEntry, failure))
      devices = reinterpret_cast<backends::WindowDevicesEntry>(entry)();
  }
  if (!devices) error = failure;
  return devices;
}

std::unique_ptr<engine::Mixer> OpenSound(std::string& error) {
  static backends::OpenSoundEntry open = nullptr;
  static std::string failure;
  if (!open && failure.empty())
    open = reinterpret_cast<backends::OpenSoundEntry>(ModuleEntry(MERGEDROP_SOUND_MODULE, backends::kOpenSoundEntry, failure));
  if (!open) {
    error = failure;
    return nullptr;
  }
  return std::unique_ptr<engine::Mixer>(open(error));
}

}  // namespace app

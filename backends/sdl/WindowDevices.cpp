/*
 * Gathers the SDL window, browser opener and key names behind one interface, reached through a C
 * entry point.
 */
#include "backends/sdl/WindowDevices.h"

#include "backends/sdl/SdlKeys.h"
#include "backends/sdl/SdlUrlOpener.h"

namespace backends {

namespace {

class SdlDevices : public WindowDevices {
 public:
  std::unique_ptr<engine::Display> OpenWindow(const WindowOptions& options, std::string& error,
                                              WindowFailure* failure) override {
    return SdlDisplay::Open(options, error, failure);
  }
  std::unique_ptr<engine::UrlOpener> Browser() override { return std::make_unique<SdlUrlOpener>(); }
  // The qualifier matters: a plain KeyName would call this method again without end.
  std::string KeyName(const std::string& name) override { return backends::KeyName(name); }
};

}  // namespace

}  // namespace backends

extern "C" backends::WindowDevices* MergedropWindowDevices() {
  // Shared by all callers, who must not delete it.
  static backends::SdlDevices devices;
  return &devices;
}

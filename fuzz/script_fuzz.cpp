// The scenario script checker against any text: every script is accepted or refused with the
// line and the reason; nothing may abort, hang or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/App.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  std::string error;
  app::CheckScript(std::string(reinterpret_cast<const char*>(data), size), 1080, 1920, error);
  return 0;
}

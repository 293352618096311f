// The replay reader against any text: every file is read or refused with the line and the
// reason; nothing may abort, hang or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::Replay replay;
  std::string error;
  app::ParseReplay(std::string(reinterpret_cast<const char*>(data), size), replay, error);
  return 0;
}

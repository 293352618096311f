/*
 * Refuses every screenshot request in a headless run, logging the path and returning false.
 */
#include "backends/null/NullDisplay.h"

#include "engine/core/Log.h"

namespace backends {

bool NullDisplay::SaveScreenshot(const std::string& path) {
  engine::Log::Error("cannot save screenshot {}: nothing is drawn in a headless run", path);
  return false;
}

}  // namespace backends

/*
 * Renders ad errors as JSON-shaped trace text, code plus quoted message, and consent answers as
 * fixed names.
 */
#include "engine/services/RewardedAdProvider.h"

#include <fmt/format.h>

namespace engine {

std::string TraceArg(const AdError& error) {
  // The doubled braces are fmt's escape for literal ones.
  return fmt::format("{{\"code\": {}, \"message\": {}}}", error.code, Trace::Quote(error.message));
}

const char* ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Given: return "Given";
    case ConsentStatus::Refused: return "Refused";
  }
  return "Given";
}

}  // namespace engine

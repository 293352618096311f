/*
 * Writes a haptic pattern to the trace output when the trace keeps output, and otherwise does
 * nothing.
 */
#include "engine/services/Haptics.h"

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"

namespace engine {

void Haptics::Play(std::string_view pattern) {
  if (!Trace::KeepsOutput()) return;
  Runtime::Current().trace().WriteOutput(fmt::format("\"kind\": \"haptic\", \"pattern\": {}", Trace::Quote(pattern)));
}

}  // namespace engine

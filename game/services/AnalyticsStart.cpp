/*
 * Asks the runtime's analytics service to initialize, with no condition checked first.
 */
#include "game/services/AnalyticsStart.h"

#include "engine/core/Runtime.h"
#include "engine/services/Services.h"

namespace game {

void AnalyticsStart::Start() { engine::Runtime::Current().services().analytics().Initialize(); }

}  // namespace game

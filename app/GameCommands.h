#pragma once
// Scenario commands that play the game scene: `drop X`, `click BUTTON_NAME` and
// `invoke Class.Method [args]`.
#include "app/Scenario.h"

namespace engine {
class Runtime;
}

namespace app {

void RegisterGameCommands(ScenarioCommands& commands, engine::Runtime& runtime);

}  // namespace app

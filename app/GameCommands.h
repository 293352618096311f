#pragma once
// Scenario commands that play the game's scenes: `drop X`, `drop-until STATE X`, `click BUTTON_NAME`,
// `hold BUTTON_NAME SECONDS`, `ad OUTCOME` and `invoke Class.Method [args]`. The bot plays through
// the same moves.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "app/Scenario.h"
#include "engine/core/Math.h"

namespace engine {
class Runtime;
}

namespace app {

// What a replay keeps besides input (which it hears by itself): the ad outcomes and actions
// scripted, each as it runs.
using NoteForReplay = std::function<void(const ReplayEvent&)>;

void RegisterGameCommands(ScenarioCommands& commands, engine::Runtime& runtime, NoteForReplay note);

// What `ad` scripts the local rewarded ads to do: ready, notready, loadfail, displayfail,
// reward, close.
const std::vector<std::string>& AdOutcomes();

// Presses at the dropper, slides the finger to world x, lifts it, and runs the frame of the
// release; fails the run when the dropper takes no input.
void Drop(ScenarioContext& c, engine::Runtime& runtime, float worldX);
// Why a finger could not press the button named `name` now (hidden, covered, disabled, none of
// that name); empty when it could.
std::string ClickBlocker(engine::Runtime& runtime, const std::string& name);
// The screen point where a finger would press the button named `name` now; nothing when it
// could not (ClickBlocker says why).
std::optional<engine::Vec2> ButtonPressPoint(engine::Runtime& runtime, const std::string& name);
// Presses and releases the middle of the button as a finger would; fails the run when a finger
// could not reach it.
void Click(ScenarioContext& c, engine::Runtime& runtime, const std::string& name);
// Presses the middle of the button, keeps it pressed for `seconds` of game time and lets go, as
// a finger would; fails the run when a finger could not reach it.
void Hold(ScenarioContext& c, engine::Runtime& runtime, const std::string& name, double seconds);

}  // namespace app

/*
 * Loads the game scene by name; static, so needing no instance.
 */
#include "game/shell/Events.h"

#include "engine/core/Runtime.h"
#include "game/core/SceneIds.h"

namespace game {

void Events::ReplayGame() { engine::Scenes().LoadScene(kGameSceneName); }

}  // namespace game

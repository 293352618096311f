/*
 * Start, not Awake, hands the owning object to DontDestroyOnLoad.
 */
#include "game/shell/DontDistroy.h"

#include "engine/core/Runtime.h"

namespace game {

void DontDistroy::Start() { engine::Scenes().DontDestroyOnLoad(gameObject()); }

}  // namespace game

/*
 * Forwards the graphic's animation event to the current BoosterHummer, if there is one.
 */
#include "game/boosters/HummerScript.h"

#include "game/boosters/BoosterHummer.h"

namespace game {

void HummerScript::OnAnimationEnd() {
  if (BoosterHummer::Instance) BoosterHummer::Instance->HummerHit();
}

}  // namespace game

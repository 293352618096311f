#include "game/shell/TapGuard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

// Each showing of the panel starts its guard afresh; a guard cut short by hiding the panel ends
// with it, as the sheet's sequences stop with its object.
void TapGuard::OnEnable() {
  CatchTaps(true);
  StartRoutine(LetTapsThroughAfterGuard());
}

void TapGuard::CatchTaps(bool catching) {
  if (auto* sheet = GetComponent<engine::Image>()) sheet->raycastTarget = catching;
}

engine::Routine TapGuard::LetTapsThroughAfterGuard() {
  co_await engine::WaitRealtime(seconds);
  CatchTaps(false);
}

}  // namespace game

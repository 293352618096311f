#include "game/shell/TapGuard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

engine::CanvasGroup* TapGuard::Group() { return gameObject()->GetComponent<engine::CanvasGroup>(); }

void TapGuard::OnEnable() {
  if (engine::CanvasGroup* group = Group()) {
    group->interactable = false;
    StartRoutine(OpenAfterGuard());
  }
}

// A panel hidden during its guard opens fresh next time.
void TapGuard::OnDisable() {
  if (engine::CanvasGroup* group = Group()) group->interactable = true;
}

engine::Routine TapGuard::OpenAfterGuard() {
  co_await engine::WaitRealtime(seconds);
  if (engine::CanvasGroup* group = Group()) group->interactable = true;
}

}  // namespace game

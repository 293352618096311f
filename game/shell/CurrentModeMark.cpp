/*
 * Shows or hides the mark by comparing the stored mode with this button's own, on enabling and on
 * every mode change. The subscription captures this object, so OnDestroy drops it.
 */
#include "game/shell/CurrentModeMark.h"

#include "engine/core/GameObject.h"
#include "game/economy/ModesManager.h"

namespace game {

void CurrentModeMark::Awake() {
  subscriptions_.push_back(ModesManager::onModeChange.Subscribe([this] { Show(); }));
}

void CurrentModeMark::OnEnable() { Show(); }

void CurrentModeMark::OnDestroy() { subscriptions_.clear(); }

void CurrentModeMark::VisitReferences(engine::ReferenceMap& map) { map(mark); }

void CurrentModeMark::Show() {
  if (mark) mark->SetActive(ModesManager::StoredMode(0) == mode);
}

}  // namespace game

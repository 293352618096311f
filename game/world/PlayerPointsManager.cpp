/*
 * Holds a working copy of the stored points. Changing currentPoints touches neither the text nor
 * the store, so whoever changes it calls UpdatePointsText to show it and SavePoints to keep it.
 */
#include "game/world/PlayerPointsManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/economy/CollectablesManager.h"

namespace game {

void PlayerPointsManager::Awake() {
  // A component that does not get the instance loads nothing.
  if (!engine::ClaimInstance(Instance, this)) return;
  currentPoints = CollectablesManager::puzzleKey.Get();
}

void PlayerPointsManager::Start() { UpdatePointsText(); }

void PlayerPointsManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void PlayerPointsManager::VisitReferences(engine::ReferenceMap& map) { map(pointsText); }

void PlayerPointsManager::UpdatePointsText() {
  if (pointsText) pointsText->text = std::to_string(currentPoints);
}

void PlayerPointsManager::SavePoints() {
  CollectablesManager::puzzleKey.Set(currentPoints);
  engine::Prefs().Save();
}

}  // namespace game

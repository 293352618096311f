/*
 * Keeps the menu button's visibility in step with the replay service by asking it every frame, and
 * passes a press on to the same service.
 */
#include "game/shell/BestMatchEntry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

void BestMatchEntry::Awake() { engine::ClaimInstance(Instance, this); }

void BestMatchEntry::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void BestMatchEntry::VisitReferences(engine::ReferenceMap& map) { map(button); }

void BestMatchEntry::Update() {
  bool kept = engine::Runtime::Current().services().replays().HasBestMatch();
  // SetActive is called only when the state differs, not on every frame.
  if (button && button->activeSelf() != kept) button->SetActive(kept);
}

void BestMatchEntry::Watch() { engine::Runtime::Current().services().replays().WatchBestMatch(); }

}  // namespace game

#include "game/shell/TaskCardPlace.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/match/GameManager.h"
#include "game/shell/ScreenShape.h"

namespace game {

// After the frame's timed sequences, so a card made this frame shows in its place from the start.
void TaskCardPlace::LateUpdate() {
  const Place& place = Chosen();
  if (&place == placed_) return;
  placed_ = &place;
  auto* rect = GetComponent<engine::RectTransform>();
  rect->SetAnchors(place.anchor, place.anchor);
  rect->SetAnchoredPosition(place.anchoredPosition);
}

const TaskCardPlace::Place& TaskCardPlace::Chosen() const {
  const GameManager* match = GameManager::instance;
  const bool playing = match && (match->IsGameState() || match->IsReviveState());
  if (!playing || !matchPanel || !matchPanel->activeSelf()) return overPanels;
  // A landscape screen near square leaves too little beside the container for the card.
  return ScreenShape::Current().aspect() > 1 && Fits(inPlayLandscape) ? inPlayLandscape : inPlay;
}

bool TaskCardPlace::Fits(const Place& place) const {
  const auto* rect = GetComponent<engine::RectTransform>();
  const float width = rect->parentRect().width, half = rect->sizeDelta().x * 0.5f;
  const float middle = width * place.anchor.x + place.anchoredPosition.x;
  return middle - half >= 0 && middle + half <= width;
}

void TaskCardPlace::VisitReferences(engine::ReferenceMap& map) { map(matchPanel); }

}  // namespace game

#pragma once
// Where the card of a completed task shows. While the match is in view the top of the screen
// belongs to the score, the dropper's piece and the next piece, so the card goes over the field,
// below the red line (beside the container on a landscape screen wide enough to hold it); over
// any panel it stands near the top, above the panel's card. The place follows the screen shown,
// so a card that outlasts its screen moves with the change of panels.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class TaskCardPlace : public engine::Behaviour<TaskCardPlace> {
 public:
  struct Place {
    engine::Vec2 anchor{0.5f};
    engine::Vec2 anchoredPosition{0.0f};
  };

  // The match's HUD: the field is in view while it shows during a match.
  engine::GameObject* matchPanel = nullptr;
  Place overPanels;
  Place inPlay;
  Place inPlayLandscape;

  void LateUpdate() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  const Place& Chosen() const;
  // The card stays inside the width of its parent at `place`.
  bool Fits(const Place& place) const;

  const Place* placed_ = nullptr;
};

}  // namespace game

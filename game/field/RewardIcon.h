#pragma once
// A coin or puzzle icon on the canvas flying from a merge to its counter on a bow: it grows and
// fades in on the way, swells and fades out there, and pays the reward when it has faded. Then
// it waits, hidden, to be flown again: the merge manager keeps the icons and reuses them.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class RewardIcon : public engine::Behaviour<RewardIcon> {
 public:
  // From `start` to `end` (the canvas's units), the bow bulging `arc` sideways; `amount` is paid
  // as coins for a negative arc, as puzzle points otherwise.
  void Fly(engine::Vec2 start, engine::Vec2 end, int amount, int arc);
  // Landed and paid; hidden until it is flown again.
  bool idle() const { return !flying_; }

  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  void MoveAlongBow(float progress);
  void Arrive();
  void Pay();

  engine::RectTransform* rect_ = nullptr;
  engine::Image* image_ = nullptr;
  engine::Vec2 start_{0.0f};
  engine::Vec2 control_{0.0f};
  engine::Vec2 end_{0.0f};
  int amount_ = 0;
  int arc_ = 0;
  bool flying_ = false;
};

}  // namespace game

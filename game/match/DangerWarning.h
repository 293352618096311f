#pragma once
// Warns before the loss: while game-over detection is timing pieces above the line, the line
// pulses and warms towards red, faster as the time runs out, and a bar along it shrinks with the
// time left. It reads the detection's timer and changes nothing of it; while detection rests,
// and the moment the timer starts over, everything is back as it was.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class GameoverManager;

class DangerWarning : public engine::Behaviour<DangerWarning> {
 public:
  // Set by the scene.
  const GameoverManager* detection = nullptr;
  engine::SpriteRenderer* line = nullptr;
  // Its full width spans the line; hidden while nothing is timed.
  engine::SpriteRenderer* countdown = nullptr;
  engine::Color hot = engine::Color::Hex(0xff3b1f);

  void Start() override;
  void LateUpdate() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // The share of the timeout still left, 1 to 0, or -1 while nothing is timed.
  float TimeLeft() const;

 private:
  void Calm();

  engine::Color calmColour_ = engine::Color::White();
  engine::Vec3 calmScale_{1.0f};
  engine::Vec3 countdownScale_{1.0f};
  float phase_ = 0;
};

}  // namespace game

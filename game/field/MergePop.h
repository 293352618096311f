#pragma once
// How a merge looks: copies of the two pieces squash into the merge point, a burst of particles
// in the new piece's colour scaled by its size, a floating "+N" with the points it scored, a
// jolt of the view for the big sizes, and a word when a size is reached for the first time in
// the mode. Only pictures: nothing here touches a body or draws from the game's random source,
// and everything is pooled, so a merge allocates nothing.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/GameTypes.h"
#include "game/core/StoredKey.h"

namespace engine {
class Camera;
class Canvas;
class ParticleSystem;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

class Fruit;

class MergePop : public engine::Behaviour<MergePop> {
 public:
  static constexpr float kSquashSeconds = 0.12f;
  static constexpr float kLabelSeconds = 0.9f;
  static constexpr float kNewSizeSeconds = 1.6f;
  static constexpr float kKickSeconds = 0.3f;

  // The largest size a merge has reached in a mode, -1 before any.
  static StoredInt LargestSizeKey(int mode) { return {"LargestSize" + std::to_string(mode), -1}; }

  // Set by the scene. The copies come in twos, one pair a merge; labels, bursts and copies are
  // reused oldest first when all are busy.
  engine::Camera* camera = nullptr;
  engine::Canvas* canvas = nullptr;
  std::vector<engine::SpriteRenderer*> copies;
  std::vector<engine::ParticleSystem*> bursts;
  std::vector<engine::Text*> labels;
  engine::Text* newSizeText = nullptr;
  // Radius of each size, world units.
  std::array<float, kFruitTypeCount> radii{};

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  struct Squash {
    engine::Vec2 from{0.0f};
    engine::Vec2 to{0.0f};
    engine::Vec3 scale{1.0f};
    float age = -1;  // negative when idle
  };
  struct Floating {
    engine::Vec2 at{0.0f};  // canvas units
    float age = -1;
  };

  void PairLeaving(Fruit& a, Fruit& b);
  void MergeProcessed(FruitType produced, engine::Vec2 point);
  void StateChanged(GameState state);
  void StartCopy(size_t slot, Fruit& piece, engine::Vec2 to);
  void Burst(FruitType produced, engine::Vec2 point, engine::Color colour);
  void ShowPoints(int points, engine::Vec2 point);
  void NoteLargest(FruitType produced);
  void StartKick(FruitType produced);
  void StopKick();
  void AnimateCopies(float dt);
  void AnimateLabels(float dt);
  void AnimateKick(float dt);
  // The template the field places for `produced`, or none.
  const Fruit* TemplateOf(FruitType produced) const;

  std::vector<Squash> squashes_;
  std::vector<Floating> floating_;
  size_t nextPair_ = 0;
  size_t nextBurst_ = 0;
  size_t nextLabel_ = 0;
  // The largest size reached in the mode played, read once a mode.
  int largestMode_ = -1;
  int largest_ = -1;
  float newSizeAge_ = -1;
  float kickAge_ = -1;
  float kickStrength_ = 0;
  float kickTurn_ = 0;  // seconds until the jolt changes direction
  engine::Vec2 kickDirection_{0.0f};
  engine::Vec2 lastPair_{0.0f};
  engine::Color pairColour_ = engine::Color::White();
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

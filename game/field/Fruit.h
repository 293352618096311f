#pragma once
// One piece on the field: its size, whether it may merge, whether it is held in the dropper or
// under physics, its appear / merge / disappear animations, the eyes, and the contact reports
// that the merge resolution turns into merges.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace engine {
class Rigidbody;
class HingeJoint;
class SpriteRenderer;
class Sprite;
}  // namespace engine

namespace game {

class Fruit final : public engine::Behaviour<Fruit> {
 public:
  static inline engine::Event<Fruit*, Fruit*> onCollisionWithFruit{"Fruit.onCollisionWithFruit"};

  // Set by the template.
  engine::SpriteRenderer* spriteRenderer = nullptr;
  // The piece's own colour, which its merge effects take.
  engine::Color colour = engine::Color::White();
  FruitType fruitType = FruitType::Unu;
  bool is3D = false;
  bool eyesInverse = false;

  bool canBeMerged = false;
  bool dinamic = false;
  bool activated = false;
  bool touched = false;
  float mergeDuration = 0.3f;
  std::string_view inthecloud = "y";
  bool shouldFollowCloud = false;

  engine::Transform* ochi = nullptr;
  engine::Transform* ochiDeschisi = nullptr;
  engine::Transform* eyeOpened = nullptr;
  engine::Transform* eyeClosed = nullptr;
  engine::Rigidbody* rb = nullptr;
  std::vector<engine::Collider*> colliders;
  std::vector<engine::Rigidbody*> ragdollRigidbodies;
  std::vector<engine::HingeJoint*> hingeJoints;
  std::vector<engine::Vec3> originalPositions;
  engine::Transform* boundsTransform = nullptr;
  // The drawn parts (the child "Look", found anywhere below the root): a piece born from a merge
  // pops on it, overshooting and settling, while the root grows as the merge growth says.
  engine::Transform* look = nullptr;

  // Empty once stopped and forgotten; a finished animation stays set.
  std::optional<engine::Tween> startAnim;
  std::optional<engine::Tween> mergeAnim;
  std::optional<engine::Tween> dissapearAnim;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void EnablePhysics(bool active);
  void StartAnim(float delay);
  void MergeAnim();
  void DissapearAnim();
  void Merge();
  void TurnKinematic(bool active);
  void StartBoolDelay(float delayTime);
  void CancelBoolDelay();
  void Reviver();
  void EnableCloudFollow(bool enable) { shouldFollowCloud = enable; }

  // Sub-parts report their own contacts through these.
  void HandleChildCollision(const engine::Collision& collision) { ManageCollision(collision); }
  void HandleChildTrigger(engine::Collider& other) { ManageTrigger(other); }
  void ManageCollision(const engine::Collision& collision);
  void ManageTrigger(engine::Collider& other);

  FruitType GetFruitType() const { return fruitType; }
  bool CanBeMerged() const { return canBeMerged; }
  std::shared_ptr<engine::Sprite> GetSprite() const;

  // Depth-first search of the descendants of `parent`, children in order.
  static engine::Transform* FindOchi(engine::Transform* parent, std::string_view name);

 private:
  void GameStateChangedCallback(GameState state);
  void ShakeCallback();
  void ShakeOff();
  void ModeChangeCallabck();
  void ReportContactWith(engine::Collider& other);
  engine::Routine BoolDelay(float delayTime);
  engine::Routine Blink();
  static void Show(engine::Transform* eye, bool shown);
  static void StopAndForget(std::optional<engine::Tween>& tween);
  // Every body keeps only its turn about z.
  void FlattenRotations();
  void EndPop();

  // Game time since the merge pop began; negative when none runs.
  float popAge_ = -1;
  engine::RoutineHandle boolDelay_;
  engine::RoutineHandle blink_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

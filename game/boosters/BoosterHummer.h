#pragma once
// The hammer booster as the player sees it: a prompt pops up, the player taps a piece, a hammer
// graphic strikes it, and the piece swells, shrinks away and leaves the field without scoring.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace game {

class Fruit;

class BoosterHummer : public engine::Behaviour<BoosterHummer> {
 public:
  static inline BoosterHummer* Instance = nullptr;

  // The hammer graphic: a UI rectangle whose strike animation ends in a HummerScript event.
  engine::GameObject* hummerPrepab = nullptr;
  engine::GameObject* hummerUI = nullptr;
  engine::Canvas* canvas = nullptr;
  std::optional<engine::Tween> hummerPopup;
  // The piece being struck.
  engine::Ref<Fruit> fruit;
  engine::GameObject* hummerObj = nullptr;
  bool boosterOn = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // The strike itself, when the hammer graphic's animation ends.
  void HummerHit();

 private:
  void HummerCallback();
  void HummerOffCallback() { boosterOn = false; }
  // The piece under the pointer that the hammer may take, or null.
  Fruit* PieceUnderPointer() const;
  void SetTouched(const Fruit& piece);
  engine::Routine FinishStrike();

  // The pointer went down while the prompt waited. The release of the press that opened the
  // prompt (the hammer button's own click) is not a choice of a piece.
  bool pressedWhileChoosing_ = false;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

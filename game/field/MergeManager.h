#pragma once
// Turns contact reports of equal pieces into merges: both pieces leave, the size that takes their
// place and the rewards come from the merge table, and the merge is announced for the score,
// the sounds, the push and the field. The revive merges its pairs through here too.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/GameTypes.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class Fruit;
class RewardIcon;

// One row of the merge table.
struct MergeReward {
  enum class Milestone { None, AlDoispelea, FinalBoss };
  // The size of the new piece; Unu when the pair ends the mode's line of sizes.
  FruitType announced = FruitType::Unu;
  int puzzles = 0;
  int coins = 0;
  Milestone milestone = Milestone::None;
};

// Modes above index 6 grow up to the thirteenth size; the others stop at the eleventh.
MergeReward MergeRewardFor(FruitType merging, int modeIndex);

class MergeManager : public engine::Behaviour<MergeManager> {
 public:
  static inline MergeManager* Instance = nullptr;
  static inline engine::Event<FruitType, engine::Vec2> onMergeProcessed{"MergeManager.onMergeProcessed"};
  static inline engine::Event<FruitType, engine::Vec2, engine::Quat> onMergeProcessedRotation{
      "MergeManager.onMergeProcessedRotation"};
  static inline engine::Event<> onMergeAndReviveOff{"MergeManager.onMergeAndReviveOff"};
  // The two pieces of a merge, just before they leave the field, for the merge's look (not
  // traced: nothing of the game follows it).
  static inline engine::Event<Fruit*, Fruit*> onPairLeaving{nullptr};

  // The piece whose report started this frame's merge; further reports wait for the next frame.
  engine::Ref<Fruit> lastSender;
  bool reviveOnOff = false;
  int currentModeIndex = 0;
  engine::GameObject* uiCoinPrefab = nullptr;
  engine::GameObject* uiPuzzlePrefab = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::RectTransform* uiTarget = nullptr;
  engine::RectTransform* uiPuzzleTarget = nullptr;
  bool noReward = false;
  bool noRewardPuzzle = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void CollisionBetweenFruitsCallback(Fruit* sender, Fruit* otherFruit);
  void ReviveCallback(Fruit* arg1, Fruit* arg2);
  void ModeChangeCallabck();
  void ProcessMerge(Fruit* sender, Fruit* otherFruit);
  static engine::Quat CalculateAverageRotation(engine::Quat rotation1, engine::Quat rotation2);
  // One reward icon, a copy of `image`, flying from a world point to its counter; the reward is
  // paid on arrival. Icons whose flight is over are flown again.
  void SpawnCoin(engine::Vec2 position, int coinsReward, int arc, engine::GameObject* image,
                 engine::RectTransform* target);
  // A reward that has reached its counter: coins for a negative arc, puzzle points otherwise.
  static void PayReward(int coinsReward, int arc);
  void NoMoreReward() { noReward = true; }
  void NoMoreRewardPuzzle() { noRewardPuzzle = true; }

 private:
  engine::Routine ClearSenderAtEndOfFrame();
  engine::Routine ReviveWindow();
  // An icon made from `image` under the canvas, drawn above everything there, looking as a new
  // copy does: an idle one set back, else a new copy.
  RewardIcon* IconFrom(engine::GameObject& image);

  struct PooledIcon {
    engine::Ref<engine::GameObject> image;
    engine::Ref<RewardIcon> icon;
  };

  std::vector<engine::Subscription> subscriptions_;
  std::vector<PooledIcon> icons_;
};

}  // namespace game

/*
 * Takes a pair of pieces from a contact or from the revive, looks up its row in the merge table,
 * removes both pieces and announces the result. Both paths meet in ProcessMerge, which uses
 * reviveOnOff to tell them apart. lastSender acts as a lock: a contact merge holds it until the
 * end of the frame, and a revive clears it when its window closes. Rewards travel separately as
 * pooled icons, with the amount handed to the icon's flight.
 */
#include "game/field/MergeManager.h"

#include <cfloat>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ModesManager.h"
#include "game/field/Fruit.h"
#include "game/field/RewardIcon.h"
#include "game/match/GameManager.h"
#include "game/sound/AudioManager.h"

namespace game {

// Picks the row by the size being merged, not the size produced. For Unspe, mode 6 ends the line
// and announces Unu, while mode 7 goes on to Doispe; both carry the same 30 puzzles, 20 coins and
// milestone.
MergeReward MergeRewardFor(FruitType merging, int modeIndex) {
  using M = MergeReward::Milestone;
  bool longLine = modeIndex > 6;
  switch (merging) {
    case FruitType::Opt: return {FruitType::Noua, 5, 0, M::None};
    case FruitType::Noua: return {FruitType::Zece, 10, 5, M::None};
    case FruitType::Zece: return {FruitType::Unspe, 20, 10, M::None};
    case FruitType::Unspe: return {longLine ? FruitType::Doispe : FruitType::Unu, 30, 20, M::AlDoispelea};
    case FruitType::Doispe: return {longLine ? FruitType::Treispe : FruitType::Unu, 40, 30, M::FinalBoss};
    case FruitType::Treispe: return {FruitType::Unu, 0, 0, M::None};
    // Sizes without a row of their own step up by one and pay nothing, which relies on the
    // enumerators following each other in size order.
    default: return {static_cast<FruitType>(static_cast<int>(merging) + 1), 0, 0, M::None};
  }
}

void MergeManager::Awake() {
  // An object that fails to claim the instance leaves before subscribing, so it does not process
  // the same reports a second time.
  if (!engine::ClaimInstance(Instance, this)) return;
  noReward = false;
  noRewardPuzzle = false;
  subscriptions_.push_back(GameManager::OnFruitPairFound.Subscribe([this](Fruit* a, Fruit* b) { ReviveCallback(a, b); }));
  subscriptions_.push_back(
      Fruit::onCollisionWithFruit.Subscribe([this](Fruit* a, Fruit* b) { CollisionBetweenFruitsCallback(a, b); }));
  subscriptions_.push_back(ModesManager::onModeChange.Subscribe([this] { ModeChangeCallabck(); }));
}

void MergeManager::Start() {
  reviveOnOff = false;
  currentModeIndex = ModesManager::StoredMode(0);
}

void MergeManager::OnDestroy() {
  subscriptions_.clear();
  engine::ReleaseInstance(Instance, this);
}

void MergeManager::VisitReferences(engine::ReferenceMap& map) {
  map(lastSender);
  map(uiCoinPrefab);
  map(uiPuzzlePrefab);
  map(canvas);
  map(uiTarget);
  map(uiPuzzleTarget);
}

void MergeManager::ModeChangeCallabck() { currentModeIndex = ModesManager::StoredMode(0); }

void MergeManager::CollisionBetweenFruitsCallback(Fruit* sender, Fruit* otherFruit) {
  // If both pieces report the same contact, the second report stops here; without this the pair
  // would be merged and paid twice.
  if (lastSender.Get() || reviveOnOff) return;
  lastSender = sender;
  ProcessMerge(sender, otherFruit);
}

void MergeManager::ReviveCallback(Fruit* arg1, Fruit* arg2) {
  // The flag has to be up before ProcessMerge runs, because it selects the merge point there and
  // keeps the end-of-frame unlock from being started.
  reviveOnOff = true;
  onMergeAndReviveOff.Raise();
  StartRoutine(ReviveWindow());
  ProcessMerge(arg1, arg2);
}

engine::Routine MergeManager::ReviveWindow() {
  // For these 0.2 seconds contact reports are ignored, so touching pieces do not merge by
  // themselves while the revive is merging its own pairs.
  co_await engine::Wait(0.2);
  lastSender = {};
  reviveOnOff = false;
}

engine::Routine MergeManager::ClearSenderAtEndOfFrame() {
  co_await engine::EndOfFrame();
  lastSender = {};
}

void MergeManager::ProcessMerge(Fruit* sender, Fruit* otherFruit) {
  MergeReward reward = MergeRewardFor(sender->fruitType, currentModeIndex);
  if (reward.milestone != MergeReward::Milestone::None && ModesManager::Instance) {
    if (reward.milestone == MergeReward::Milestone::AlDoispelea) ModesManager::Instance->AlDoispelea();
    else ModesManager::Instance->FinalBoss();
  }
  engine::Vec2 a(sender->transform()->position());
  engine::Vec2 b(otherFruit->transform()->position());
  // A revive puts the result where the second piece stands. A contact merge uses the midpoint: (1,
  // 2) and (3, 4) give (2, 3).
  engine::Vec2 mergePoint = reviveOnOff ? b : (a + b) * 0.5f;
  engine::Quat rotation = CalculateAverageRotation(sender->transform()->rotation(), otherFruit->transform()->rotation());

  // Raised before either Merge call, so listeners can still read the position, sprite and colour
  // of both pieces.
  onPairLeaving.Raise(sender, otherFruit);
  sender->Merge();
  otherFruit->Merge();

  // The sign of the arc travels with the reward and later selects the currency: -100 pays coins,
  // 100 pays puzzle points.
  if (reward.coins >= 1 && !noReward) SpawnCoin(mergePoint, reward.coins, -100, uiCoinPrefab, uiTarget);
  if (reward.puzzles >= 1 && !noRewardPuzzle) {
    int puzzles = reward.puzzles;
    // The call dies with this object, which is the one instance while it lives: leaving `this`
    // out keeps the call within std::function's own room, so it costs the heap nothing.
    engine::DelayedCall(0.1f, [mergePoint, puzzles] {
      // The instance is looked up again when the delay ends, and the prefab and target are read
      // from it then; with no instance left, no icon is made.
      if (MergeManager* manager = Instance)
        manager->SpawnCoin(mergePoint, puzzles, 100, manager->uiPuzzlePrefab, manager->uiPuzzleTarget);
    }, true).SetTarget(gameObject());
  }
  if (!reviveOnOff) StartRoutine(ClearSenderAtEndOfFrame());
  onMergeProcessed.Raise(reward.announced, mergePoint);
  onMergeProcessedRotation.Raise(reward.announced, mergePoint, rotation);
}

engine::Quat MergeManager::CalculateAverageRotation(engine::Quat rotation1, engine::Quat rotation2) {
  auto normalised = [](engine::Quat q) {
    float length = glm::length(q);
    // A quaternion of almost no length cannot be divided by its length, so the identity stands in.
    // The slerp at 0.5 then lands halfway: turns of 0 and 90 degrees about one axis give 45.
    return length < FLT_MIN ? engine::kIdentityRotation : q / length;
  };
  return glm::slerp(normalised(rotation1), normalised(rotation2), 0.5f);
}

void MergeManager::SpawnCoin(engine::Vec2 position, int coinsReward, int arc, engine::GameObject* image,
                             engine::RectTransform* target) {
  engine::Camera* camera = engine::Camera::main();
  engine::RectTransform* canvasRect = canvas ? canvas->rectTransform() : nullptr;
  if (!camera || !canvasRect || !image || !target) {
    // Without its icon the reward still reaches the wallet.
    PayReward(coinsReward, arc);
    return;
  }
  // Both ends of the flight must be in the canvas's local space. The start goes from world to
  // screen to canvas, falling back to the canvas origin if that conversion fails; the target is
  // already a UI object and needs one step.
  engine::Vec3 screen = camera->WorldToScreenPoint(engine::Vec3(position, 0.0f));
  engine::Vec2 start = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                           *canvasRect, engine::Vec2(screen), canvas->eventCamera())
                           .value_or(engine::Vec2(0.0f));

  RewardIcon* icon = IconFrom(*image);
  engine::Vec2 end(canvas->transform()->InverseTransformPoint(target->transform()->position()));
  icon->Fly(start, end, coinsReward, arc);
}

RewardIcon* MergeManager::IconFrom(engine::GameObject& image) {
  engine::GameObject* canvasObject = canvas->gameObject();
  // Entries whose icon or source image has been destroyed are dropped first, so the search below
  // can use the remaining references directly.
  std::erase_if(icons_, [](const PooledIcon& pooled) { return !pooled.icon.Get() || !pooled.image.Get(); });
  for (PooledIcon& pooled : icons_) {
    RewardIcon* icon = pooled.icon.Get();
    if (pooled.image.Get() != &image || !icon->idle()) continue;
    engine::GameObject* object = icon->gameObject();
    object->BeginNewLife();
    pooled.icon = icon;
    // Nothing started on it since its last flight carries over into this one.
    engine::Tweens().KillTarget(object);
    engine::Transform& t = object->transform();
    t.SetParent(&canvasObject->transform(), false);
    t.CopyLocalFrom(image.transform());
    auto* look = object->GetComponent<engine::Image>();
    // The colour is copied back from the source image, so changes made to it during the last
    // flight do not show on the next one.
    if (const auto* fresh = image.GetComponent<engine::Image>(); look && fresh) look->color = fresh->color;
    object->SetActive(true);
    return icon;
  }
  auto* icon = engine::Instantiate(image, canvasObject)->AddComponent<RewardIcon>();
  icons_.push_back({&image, icon});
  return icon;
}

void MergeManager::PayReward(int coinsReward, int arc) {
  if (arc < 0) {
    if (AudioManager::Instance) AudioManager::Instance->PlayCoinSound();
    if (CollectablesManager::Instance) CollectablesManager::Instance->AddCoinsIAP(coinsReward);
  } else if (CollectablesManager::Instance) {
    CollectablesManager::Instance->AddPuzzles(coinsReward);
  }
}

}  // namespace game

/*
 * Holds the match state and decides when revives, shakes and hammers may run, telling the rest of
 * the game through static events. A request is paid from the wallet and acts at once, or sets its
 * pending flag and shows a rewarded ad. The ad callbacks subscribed in Awake then read those flags
 * to know what to grant or cancel. Since ad SDKs may report reward and close in either order,
 * rewardedReceived links the two reports.
 */
#include "game/match/GameManager.h"

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/economy/CollectablesManager.h"
#include "game/field/Fruit.h"
#include "game/services/AdsManagerMax.h"
#include "game/tasks/AchievementManager.h"

namespace game {

void GameManager::Awake() {
  reviveOn = false;
  shakeOn = false;
  // An object that fails to claim the instance subscribes to nothing, so ad outcomes are not
  // handled twice.
  if (!engine::ClaimInstance(instance, this)) return;
  adSubscriptions_.push_back(AdsManagerMax::onRewardedAd.Subscribe([this] { RewardedAdCallback(); }));
  adSubscriptions_.push_back(AdsManagerMax::onRewardedFailed.Subscribe([this] { RewardedNotAvailable(); }));
  adSubscriptions_.push_back(AdsManagerMax::onRewardedAvailable.Subscribe([this] { RewardedAvailable(); }));
  adSubscriptions_.push_back(AdsManagerMax::onRewardedNotReceived.Subscribe([this] { RewardNotReceived(); }));
  adSubscriptions_.push_back(AdsManagerMax::onRewardedAdClosed.Subscribe([this] { RewardAdClosed(); }));
}

void GameManager::Start() {
  canShake = true;
  canHummer = true;
  rewardedReceived = false;
  SetGameState(GameState::Menu);
}

void GameManager::OnDestroy() {
  // The callbacks hold this object, so their subscriptions must not outlive it.
  adSubscriptions_.clear();
  engine::ReleaseInstance(instance, this);
}

void GameManager::SetGameState(GameState state) {
  // The field is set before the event, so listeners that ask for the state already see the new
  // one.
  gameState = state;
  onGameStateChanged.Raise(state);
}

void GameManager::SetGameState() { SetGameState(GameState::Game); }

void GameManager::SetGameoverState() { SetGameover(); }

void GameManager::SetReviveStateOn() { SetRevive(); }

void GameManager::SetGameover() {
  SetGameState(GameState::Gameover);
  onGameOver.Raise();
  // Both boosters stay locked from here until BackFromRevive.
  canShake = false;
  canHummer = false;
  reviveOn = false;
}

void GameManager::SetRevive() {
  // The pairs are handed over while the previous state is still in force; listeners hear of the
  // revive state afterwards.
  ReviveLogic();
  SetGameState(GameState::Revive);
  reviveOn = false;
  // Real time, and bound to this object so a scene reload cancels it.
  engine::DelayedCall(0.6f, [this] { BackFromRevive(); }, true).SetTarget(gameObject());
}

// The pieces are gathered and grouped before any event is raised, so the search is not affected by
// what the listeners do to the scene.
void GameManager::ReviveLogic() {
  std::vector<Fruit*> inPlay;
  for (Fruit* f : engine::FindObjectsOfType<Fruit>())
    if (f->canBeMerged) inPlay.push_back(f);

  // Groups in the order of their first member, members in scene order.
  std::vector<FruitType> order;
  std::map<FruitType, std::vector<Fruit*>> groups;
  for (Fruit* f : inPlay) {
    auto& group = groups[f->fruitType];
    if (group.empty()) order.push_back(f->fruitType);
    group.push_back(f);
  }
  for (FruitType type : order) {
    const auto& group = groups[type];
    // An odd piece is left over: five equal pieces give two pairs, and the fifth stays.
    for (size_t i = 0; i + 1 < group.size(); i += 2) OnFruitPairFound.Raise(group[i], group[i + 1]);
  }
}

void GameManager::SetReviveState() {
  CollectablesManager* wallet = CollectablesManager::Instance;
  if (reviveOn) return;
  if (wallet && wallet->revives > 0) {
    // The flag goes up before the stock is touched, so a repeated request returns early. SetRevive
    // lowers it again.
    reviveOn = true;
    wallet->RemoveRevives();
    SetRevive();
  } else if (AdsManagerMax::Instance) {
    // A leftover true from an earlier ad would make this one's close look rewarded.
    rewardedReceived = false;
    reviveOn = true;
    AdsManagerMax::Instance->ShowRewardedAd();
  }
}

void GameManager::SetShake() {
  // Shake and hammer exclude each other, so a rewarded ad asked for by one does not also grant the
  // other.
  if (!canShake || shakeOn || hummerOn) return;
  CollectablesManager* wallet = CollectablesManager::Instance;
  if (wallet && wallet->shakes > 0) {
    shakeOn = true;
    wallet->RemoveShakes();
    onRewardedShakeHummer.Raise();
    SetRewardedShake();
  } else if (AdsManagerMax::Instance) {
    rewardedReceived = false;
    // The flag records what the ad is for; RewardedAdCallback starts the shake when the reward
    // comes.
    shakeOn = true;
    AdsManagerMax::Instance->ShowRewardedAd();
  }
}

void GameManager::SetRewardedShake() { onShake.Raise(); }

void GameManager::SetShakeOff() {
  if (AchievementManager::instance) AchievementManager::instance->PlusProgress("shake", 1);
  onShakeOff.Raise();
  // Real time, and bound to this object so a scene reload cancels it.
  engine::DelayedCall(0.4f, [this] { shakeOn = false; }, true).SetTarget(gameObject());
}

// Cancels a shake: the flag drops at once and no achievement progress is counted, unlike in
// SetShakeOff.
void GameManager::NoShake() {
  onShakeOff.Raise();
  shakeOn = false;
}

void GameManager::SetHummer() {
  // A hammer needs a target, so without a mergeable piece neither stock nor an ad is spent.
  if (!canHummer || !CheckForMergeableFruits() || hummerOn || shakeOn) return;
  CollectablesManager* wallet = CollectablesManager::Instance;
  if (wallet && wallet->hummers > 0) {
    hummerOn = true;
    wallet->RemoveHummers();
    onRewardedShakeHummer.Raise();
    SetRewardedHummer();
  } else if (AdsManagerMax::Instance) {
    rewardedReceived = false;
    hummerOn = true;
    AdsManagerMax::Instance->ShowRewardedAd();
  }
}

bool GameManager::CheckForMergeableFruits() const {
  for (Fruit* f : engine::FindObjectsOfType<Fruit>())
    if (f->canBeMerged) return true;
  return false;
}

void GameManager::SetRewardedHummer() { onHummer.Raise(); }

void GameManager::NoHummer() {
  if (AchievementManager::instance) AchievementManager::instance->PlusProgress("hammer", 1);
  onHummerOff.Raise();
  hummerOn = false;
}

void GameManager::RewardedAdCallback() {
  // Set even when no request is pending, because the close handler needs it to know that the
  // reward came.
  rewardedReceived = true;
  if (reviveOn) SetRevive();
  if (shakeOn) SetRewardedShake();
  if (hummerOn) SetRewardedHummer();
}

void GameManager::RewardedNotAvailable() {
  // Only the pending flags are dropped here; no off event is raised.
  reviveOn = false;
  shakeOn = false;
  hummerOn = false;
}

void GameManager::RewardedAvailable() {
  // The dropper locks while the ad plays.
  if (shakeOn || hummerOn) onRewardedShakeHummer.Raise();
}

void GameManager::RewardNotReceived() {
  reviveOn = false;
  if (shakeOn) NoShake();
  if (hummerOn) NoHummer();
}

void GameManager::RewardAdClosed() {
  // Reward before close: the mark is used up here, and nothing needs cancelling.
  if (rewardedReceived) {
    rewardedReceived = false;
    return;
  }
  StartRoutine(CloseWait());
}

engine::Routine GameManager::CloseWait() {
  // Some SDKs report the close before the reward; the reward still counts if it comes within
  // the wait, so a player who watched the ad is never charged for nothing.
  co_await engine::Wait(0.2);
  // The reward arrived during the wait and RewardedAdCallback has already granted it, so only the
  // mark is cleared.
  if (rewardedReceived) {
    rewardedReceived = false;
    co_return;
  }
  // No reward came, so whatever is pending is cancelled. The off events are raised directly, which
  // counts no achievement progress.
  reviveOn = false;
  if (shakeOn) {
    shakeOn = false;
    onShakeOff.Raise();
  }
  if (hummerOn) {
    hummerOn = false;
    onHummerOff.Raise();
  }
}

// Runs 0.6 seconds after SetRevive and gives back the boosters that SetGameover locked; gameState
// is not changed here.
void GameManager::BackFromRevive() {
  if (AchievementManager::instance) AchievementManager::instance->PlusProgress("revive", 1);
  canShake = true;
  canHummer = true;
}

}  // namespace game

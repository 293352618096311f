#pragma once
// Coins granted to the wallet and shown as a burst of coin pictures that fly to its coin display.
// The coins reach the wallet when the reward starts; the flight is only the show. One component
// serves every use, chosen by its flags: a reward that starts by itself when shown, the
// end-of-match bonus, the offer of twice the match's coins for a rewarded ad, and the copy the
// tasks panel makes for each claim.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class CoinReward : public engine::Behaviour<CoinReward> {
 public:
  // Its children are the coin pictures; where each sits in the holder is where it bursts to.
  engine::GameObject* coinHold = nullptr;
  // Between the launches of two coins.
  float delay = 0.5f;
  // Real time before a reward that starts by itself.
  float delayStart = 0.5f;
  // Flight of one coin to the target.
  float moveDuration = 1;
  // The wallet's coin display.
  engine::GameObject* target = nullptr;
  // The plane the target is brought onto when this component lives on a camera canvas.
  engine::Canvas* canvas = nullptr;
  int rewardCoins = 0;
  bool autoReward = false;
  bool cameraCanvas = false;
  // The flight only: no coins are added.
  bool oranges = false;
  // The end-of-match bonus, from the match's merge coins.
  bool rewardFinal = false;
  // Shows "+" and the coins granted.
  engine::Text* coinReward = nullptr;
  // Twice the match's merge coins, paid for a rewarded ad.
  bool rewardedAdFinal = false;
  // Shown only when the match dropped coins (with rewardedAdFinal).
  std::vector<engine::GameObject*> objsTohide;
  // Shows the match's merge coins (with rewardedAdFinal).
  engine::Text* currentCoins = nullptr;
  // The coins of the current reward are in the wallet.
  bool rewardedCoin = false;
  // This component asked for the ad that is pending.
  bool rewardedAd = false;
  bool rewardedReceived = false;
  // A copy made for one reward, which removes itself afterwards.
  bool rewardInstantiated = false;
  // A dimming backdrop over the screen that takes the touches while the coins burst; taken from
  // this component's own object.
  engine::Image* image = nullptr;
  engine::Vec3 targetPosition{0.0f};
  // Scale of a coin picture as it leaves; it grows to twice that in the burst.
  engine::Vec3 initialScale{0.5f};

  // The end-of-match bonus of a match whose merges dropped `mergeCoins`: one in twenty, from 10 to 500.
  static int FinalBonus(int mergeCoins);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void RewardCoins();
  void RewardCoinsCallback() { RewardCoins(); }
  // Asks the ad manager for a rewarded ad; the reward starts when the ad pays.
  void RewardCoinsButton();
  // `extraCoins` is not used: the reward is rewardCoins.
  void RewardCoinsFromAd(int extraCoins);
  // Starts a copy made for one reward, flying to `newTarget`; its coins are added at once.
  void RewardInstantiated(int coins, engine::GameObject* newTarget);

  void RewardedAdCallback();
  void RewardedFailedAdCallback();
  void RewardNotReceived();
  void RewardAdClosed();
  void RewardedAvailable() {}

 private:
  engine::Routine AutomaticReward();
  // The backdrop, then the flight; the coins are added first unless they already are.
  void StartReward(float backdropAlpha);
  void PayCoins();
  engine::Routine ActivateAndMoveCoins();
  void LaunchCoin(engine::GameObject& coin);
  engine::Vec3 TargetPosition() const;

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

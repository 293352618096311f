#pragma once
// The one gateway to the advertising SDK: keeps a rewarded ad loaded (retrying failed loads
// with a growing delay), shows it on request with the game clock frozen and the audio muted,
// and reports each stage through static events. What a reward is worth is decided by whoever
// asked for the ad.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class RewardedAdProvider;
struct AdError;
}  // namespace engine

namespace game {

class AdsManagerMax : public engine::Behaviour<AdsManagerMax> {
 public:
  static inline AdsManagerMax* Instance = nullptr;

  static inline engine::Event<> onRewardedAd{"AdsManagerMax.onRewardedAd"};
  static inline engine::Event<> onRewardedFailed{"AdsManagerMax.onRewardedFailed"};
  static inline engine::Event<> onRewardedAvailable{"AdsManagerMax.onRewardedAvailable"};
  static inline engine::Event<> onRewardedNotReceived{"AdsManagerMax.onRewardedNotReceived"};
  static inline engine::Event<> onRewardedAdClosed{"AdsManagerMax.onRewardedAdClosed"};

  // The longest wait between failed loads, as a power of two seconds.
  static constexpr int kMaxRetryExponent = 6;

  // Settings of the build, from the content.
  std::string sdkKey;
  std::string RewardedAdUnitId;
  // Consecutive failed loads.
  int rewardedRetryAttempt = 0;
  // An ad is on screen and the game has not been restored yet.
  bool isAdTriggered = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The outcome comes only through the events.
  void ShowRewardedAd();
  // The privacy-consent form again, for a player who has answered it before.
  void LoadAndShowCmpFlow();

  // Seconds before the next load after `failedLoads` consecutive failures.
  static float RetryDelay(int failedLoads);

 private:
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void OnRewardedAdLoaded();
  void OnRewardedAdLoadFailed(const engine::AdError& error);
  void OnRewardedAdDisplayed();
  void OnRewardedAdFailedToDisplay(const engine::AdError& error);
  void OnRewardedAdClicked() {}
  void OnRewardedAdRevenuePaid(double) {}
  void OnRewardedAdHidden();
  void OnRewardedAdReceivedReward();
  // Clock and audio back; only the first notification of a showing does it.
  void RestoreGame();

  engine::RewardedAdProvider* sdk_ = nullptr;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

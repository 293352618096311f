/*
 * Runs rewarded ads through the engine's ad service, from loading and retrying to showing one and
 * reporting how it ended through events. Start subscribes and initialises the service, and its
 * answer brings in the remaining handlers and the first load. Showing an ad freezes the game clock
 * and mutes the music, and RestoreGame undoes both whichever way the ad ends.
 */
#include "game/services/AdsManagerMax.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/RewardedAdProvider.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/sound/AudioOnOff.h"

namespace game {

// Doubles the wait with each failure in a row: 2 seconds after the first, 4 after the second, 8
// after the third, until the exponent reaches kMaxRetryExponent.
float AdsManagerMax::RetryDelay(int failedLoads) {
  return std::exp2(static_cast<float>(std::min(kMaxRetryExponent, failedLoads)));
}

void AdsManagerMax::Awake() { engine::ClaimInstance(Instance, this); }

void AdsManagerMax::Start() {
  sdk_ = &engine::Runtime::Current().services().ads();
  // Subscribed before Initialize, so the event is caught even if it is raised during that call.
  subscriptions_.push_back(sdk_->onInitialized.Subscribe([this] { InitializeRewardedAds(); }));
  sdk_->SetExtraParameter("disable_all_logs", "true");
  sdk_->SetSdkKey(sdkKey);
  sdk_->SetDoNotSell(true);
  sdk_->Initialize();
}

void AdsManagerMax::OnDestroy() {
  // The handlers capture this object, so they must be dropped before it is gone.
  subscriptions_.clear();
  engine::ReleaseInstance(Instance, this);
}

void AdsManagerMax::InitializeRewardedAds() {
  subscriptions_.push_back(sdk_->onLoaded.Subscribe([this] { OnRewardedAdLoaded(); }));
  subscriptions_.push_back(
      sdk_->onLoadFailed.Subscribe([this](const engine::AdError& e) { OnRewardedAdLoadFailed(e); }));
  subscriptions_.push_back(sdk_->onDisplayed.Subscribe([this] { OnRewardedAdDisplayed(); }));
  subscriptions_.push_back(
      sdk_->onDisplayFailed.Subscribe([this](const engine::AdError& e) { OnRewardedAdFailedToDisplay(e); }));
  subscriptions_.push_back(sdk_->onClicked.Subscribe([this] { OnRewardedAdClicked(); }));
  subscriptions_.push_back(sdk_->onRevenuePaid.Subscribe([this](double revenue) { OnRewardedAdRevenuePaid(revenue); }));
  subscriptions_.push_back(sdk_->onHidden.Subscribe([this] { OnRewardedAdHidden(); }));
  subscriptions_.push_back(sdk_->onRewardReceived.Subscribe([this] { OnRewardedAdReceivedReward(); }));
  LoadRewardedAd();
}

void AdsManagerMax::LoadRewardedAd() { sdk_->LoadRewardedAd(RewardedAdUnitId); }

// A success ends the row of failures, so the next failure waits 2 seconds again.
void AdsManagerMax::OnRewardedAdLoaded() { rewardedRetryAttempt = 0; }

void AdsManagerMax::OnRewardedAdLoadFailed(const engine::AdError&) {
  ++rewardedRetryAttempt;
  // On the game clock: no retries count down while an ad has the clock frozen.
  engine::DelayedCall(RetryDelay(rewardedRetryAttempt), [this] { LoadRewardedAd(); }).SetTarget(gameObject());
}

void AdsManagerMax::ShowRewardedAd() {
  // Until Start has run there is no service, which counts as not ready. The clock and music are
  // left alone on this path.
  if (!sdk_ || !sdk_->IsRewardedAdReady(RewardedAdUnitId)) {
    engine::Log::Info("rewarded not ready!!");
    onRewardedFailed.Raise();
    return;
  }
  engine::Time::SetTimeScale(0);
  isAdTriggered = true;
  if (AudioOnOff::Instance) AudioOnOff::Instance->MuteAllMusic();
  sdk_->ShowRewardedAd(RewardedAdUnitId);
}

void AdsManagerMax::LoadAndShowCmpFlow() {
  if (sdk_) sdk_->ShowConsentFlowForExistingUser([](engine::ConsentStatus) {});
}

void AdsManagerMax::RestoreGame() {
  // A reward followed by the ad closing calls this twice. The flag makes the second call do
  // nothing, so it cannot override a time scale set in between.
  if (!isAdTriggered) return;
  engine::Time::SetTimeScale(1);
  isAdTriggered = false;
  if (AudioOnOff::Instance) AudioOnOff::Instance->UnMuteAllMusic();
}

void AdsManagerMax::OnRewardedAdDisplayed() { onRewardedAvailable.Raise(); }

void AdsManagerMax::OnRewardedAdReceivedReward() {
  // Restores first, so listeners that grant the reward run with the clock moving.
  RestoreGame();
  onRewardedAd.Raise();
}

void AdsManagerMax::OnRewardedAdFailedToDisplay(const engine::AdError&) {
  RestoreGame();
  onRewardedNotReceived.Raise();
  // Loads again at once, without the retry delay, which applies only to failed loads.
  LoadRewardedAd();
}

void AdsManagerMax::OnRewardedAdHidden() {
  // Raised with the clock still frozen, so waits the listeners start count from the restore.
  onRewardedAdClosed.Raise();
  RestoreGame();
  LoadRewardedAd();
}

}  // namespace game

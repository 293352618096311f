#include "engine/services/LocalRewardedAds.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/LocalAdPage.h"

namespace engine {

void LocalRewardedAds::SetExtraParameter(const std::string& name, const std::string& value) {
  if (name == "disable_all_logs") logsDisabled_ = value == "true";
}

void LocalRewardedAds::Initialize() {
  // A build without its key is a build fault; the real SDK refuses to start as well.
  if (sdkKey_.empty()) {
    Log::Error("Rewarded ads: no SDK key set; the SDK is not started");
    return;
  }
  initializeRequested_ = true;
}

void LocalRewardedAds::LoadRewardedAd(const std::string& adUnitId) {
  if (adUnitId == adUnitId_ && load_ != LoadState::Empty) return;
  adUnitId_ = adUnitId;
  load_ = LoadState::Loading;
  loadRequestedAt_ = realTime_;
  loadBeforeInitialize_ = !initialized_;
}

bool LocalRewardedAds::IsRewardedAdReady(const std::string& adUnitId) const {
  return load_ == LoadState::Loaded && adUnitId == adUnitId_;
}

void LocalRewardedAds::ShowRewardedAd(const std::string& adUnitId) {
  if (phase_ != ShowPhase::None) {
    Log::Warning("Rewarded ads: an ad is already being shown; the second show is ignored");
    return;
  }
  phase_ = ShowPhase::Requested;
  if (!IsRewardedAdReady(adUnitId)) {
    // The scripted outcome waits for a show that really has an ad to show.
    outcome_ = ShowOutcome::DisplayFail;
    displayError_ = {kNoAdReady, "no rewarded ad is ready for unit '" + adUnitId + "'"};
    return;
  }
  load_ = LoadState::Empty;
  outcome_ = ShowOutcome::Interactive;
  if (!scriptedShows_.empty()) {
    outcome_ = scriptedShows_.front();
    scriptedShows_.pop_front();
  }
  displayError_ = {kScriptedDisplayFailure, "scripted display failure"};
}

void LocalRewardedAds::ShowConsentFlowForExistingUser(std::function<void(ConsentStatus)> done) {
  pendingConsent_.push_back(std::move(done));
}

bool LocalRewardedAds::Script(std::string_view outcome) {
  if (outcome == "ready") {
    loadsWithheld_ = false;
    if (load_ == LoadState::Loading) loadDueNow_ = true;
  } else if (outcome == "notready") {
    loadsWithheld_ = true;
    if (load_ == LoadState::Loaded) load_ = LoadState::Loading;
    loadDueNow_ = false;
  } else if (outcome == "loadfail") {
    ++failingLoads_;
  } else if (outcome == "reward") {
    scriptedShows_.push_back(ShowOutcome::Reward);
  } else if (outcome == "close") {
    scriptedShows_.push_back(ShowOutcome::Close);
  } else if (outcome == "displayfail") {
    scriptedShows_.push_back(ShowOutcome::DisplayFail);
  } else {
    Log::Warning("Rewarded ads: unknown scripted outcome '{}'", outcome);
    return false;
  }
  return true;
}

float LocalRewardedAds::secondsLeft() const {
  if (!adOnScreen() || outcome_ != ShowOutcome::Interactive) return 0;
  return static_cast<float>(std::max(0.0, shownAt_ + countdownSeconds - realTime_));
}

bool LocalRewardedAds::canClose() const {
  return adOnScreen() && outcome_ == ShowOutcome::Interactive && realTime_ >= shownAt_ + countdownSeconds;
}

bool LocalRewardedAds::Close() {
  if (!canClose()) return false;
  closeRequested_ = true;
  return true;
}

void LocalRewardedAds::Click() {
  if (adOnScreen()) ++pendingClicks_;
}

void LocalRewardedAds::Update(float realSeconds) {
  realTime_ += realSeconds;
  // State changes before each raise: handlers may call straight back into the provider.
  if (initializeRequested_ && !initialized_) {
    initialized_ = true;
    Info("Rewarded ads: SDK initialized");
    onInitialized.Raise();
  }
  if (!pendingConsent_.empty()) {
    auto callbacks = std::move(pendingConsent_);
    pendingConsent_.clear();
    for (auto& done : callbacks)
      if (done) done(consentAnswer_);
  }
  AdvanceLoad();
  AdvanceShow();
}

void LocalRewardedAds::AdvanceLoad() {
  if (load_ != LoadState::Loading) return;
  if (loadBeforeInitialize_) {
    load_ = LoadState::Empty;
    onLoadFailed.Raise({kNotInitialized, "the SDK is not initialized"});
    return;
  }
  if (loadsWithheld_) return;
  if (!loadDueNow_ && realTime_ < loadRequestedAt_ + loadSeconds) return;
  loadDueNow_ = false;
  if (failingLoads_ > 0) {
    --failingLoads_;
    load_ = LoadState::Empty;
    onLoadFailed.Raise({kNoFill, "no fill"});
    return;
  }
  load_ = LoadState::Loaded;
  Info("Rewarded ads: ad loaded");
  onLoaded.Raise();
}

void LocalRewardedAds::AdvanceShow() {
  switch (phase_) {
    case ShowPhase::None: return;
    case ShowPhase::Requested:
      if (outcome_ == ShowOutcome::DisplayFail) {
        phase_ = ShowPhase::None;
        onDisplayFailed.Raise(displayError_);
        return;
      }
      phase_ = ShowPhase::OnScreen;
      shownAt_ = realTime_;
      rewarded_ = false;
      closeRequested_ = false;
      pendingClicks_ = 0;
      // Without a running game there is nothing to show the page in; the ad runs all the same.
      if (Runtime::HasCurrent()) LocalAdPage::Open();
      onDisplayed.Raise();
      // A local ad earns nothing, but the impression is reported like any other.
      onRevenuePaid.Raise(0.0);
      return;
    case ShowPhase::OnScreen:
      for (; pendingClicks_ > 0; --pendingClicks_) onClicked.Raise();
      if (outcome_ == ShowOutcome::Close) {
        Hide();
      } else if (outcome_ == ShowOutcome::Reward) {
        // The SDK's own order: the reward one Update, the close the next.
        if (!rewarded_) {
          rewarded_ = true;
          onRewardReceived.Raise();
        } else {
          Hide();
        }
      } else if (closeRequested_) {
        // The player closed the page after the countdown: paid for, then gone, in one Update. The
        // ad stays on screen while the reward is raised, so a show asked for then is refused.
        onRewardReceived.Raise();
        Hide();
      }
      return;
  }
}

void LocalRewardedAds::Hide() {
  phase_ = ShowPhase::None;
  onHidden.Raise();
}

void LocalRewardedAds::Info(std::string_view text) const {
  if (!logsDisabled_) Log::Info("{}", text);
}

}  // namespace engine

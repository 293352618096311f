#pragma once
// The rewarded ad of this machine: an ad "loads" after a short real-time delay and shows as a
// full-screen page with a countdown (LocalAdPage, opened in the running game while the ad is on
// screen); when the countdown ends the close button appears, and closing the page earns the
// reward: reward, then hidden, in one Update, so the game the ad froze comes back only as the
// page goes and what the player paid for happens in view. The page shows adOnScreen /
// secondsLeft / canClose and calls Close and Click. Everything runs on real time, because the
// game clock is frozen while an ad is shown.
//
// Notification order ("|" separates the Updates that deliver them; each Update delivers at most
// one step of a showing):
//   interactive show   onDisplayed, onRevenuePaid | ... countdown (then the close button) ... |
//                      onRewardReceived, onHidden (the Update after Close)
//   Script("reward")   onDisplayed, onRevenuePaid | onRewardReceived | onHidden
//   Script("close")    onDisplayed, onRevenuePaid | onHidden (no reward)
//   Script("displayfail"), or a show with nothing loaded:   onDisplayFailed
// Script outcomes for shows queue up, one per show; a show with none queued is interactive.
// Loading: Script("loadfail") makes the next load to complete fail (onLoadFailed, code kNoFill);
// Script("notready") takes the loaded ad back and keeps loads in flight until Script("ready"),
// which completes the load in flight at the next Update (onLoaded).
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/RewardedAdProvider.h"

namespace engine {

class LocalRewardedAds : public RewardedAdProvider {
 public:
  static constexpr int kNoFill = 204;
  static constexpr int kNotInitialized = -1;
  static constexpr int kNoAdReady = -2;
  static constexpr int kScriptedDisplayFailure = -3;

  // Real seconds a load takes and the countdown of an interactive ad.
  float loadSeconds = 1.0f;
  float countdownSeconds = 5.0f;

  void SetExtraParameter(const std::string& name, const std::string& value) override;
  void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
  void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
  void Initialize() override;
  bool isInitialized() const override { return initialized_; }

  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId) override;

  void ShowConsentFlowForExistingUser(std::function<void(ConsentStatus)> done) override;

  void Update(float realSeconds) override;

  // One of ready, notready, loadfail, reward, close, displayfail (above); false for anything else.
  bool Script(std::string_view outcome);
  // The answer the consent form gives from now on (consent given unless told otherwise).
  void ScriptConsent(ConsentStatus answer) { consentAnswer_ = answer; }

  // What the full-screen ad shows.
  bool adOnScreen() const { return phase_ == ShowPhase::OnScreen; }
  float secondsLeft() const;
  bool canClose() const;
  // The close button: ends the showing at the next Update; false while the button is not shown.
  bool Close();
  // A tap on the ad itself: onClicked at the next Update.
  void Click();

  const std::string& sdkKey() const { return sdkKey_; }
  bool doNotSell() const { return doNotSell_; }

 private:
  enum class LoadState { Empty, Loading, Loaded };
  enum class ShowOutcome { Interactive, Reward, Close, DisplayFail };
  enum class ShowPhase { None, Requested, OnScreen };

  void AdvanceLoad();
  void AdvanceShow();
  void Hide();
  void Info(std::string_view text) const;

  std::string sdkKey_;
  bool doNotSell_ = false;
  bool logsDisabled_ = false;
  bool initializeRequested_ = false;
  bool initialized_ = false;
  double realTime_ = 0;

  std::string adUnitId_;
  LoadState load_ = LoadState::Empty;
  double loadRequestedAt_ = 0;
  bool loadDueNow_ = false;         // "ready": the load in flight completes at the next Update
  bool loadsWithheld_ = false;      // "notready"
  bool loadBeforeInitialize_ = false;
  int failingLoads_ = 0;            // "loadfail" requests not yet used

  std::deque<ShowOutcome> scriptedShows_;
  ShowPhase phase_ = ShowPhase::None;
  ShowOutcome outcome_ = ShowOutcome::Interactive;
  AdError displayError_;
  double shownAt_ = 0;
  bool rewarded_ = false;
  bool closeRequested_ = false;
  int pendingClicks_ = 0;

  ConsentStatus consentAnswer_ = ConsentStatus::Given;
  std::vector<std::function<void(ConsentStatus)>> pendingConsent_;
};

}  // namespace engine

/*
 * Records what the game asks of a rewarded-ad provider and answers only when a test says so. Setup
 * calls go into one ordered text list, while loads and shows have lists of their own. A test then
 * calls the Finish or Fail methods to raise the inherited events that the game listens to.
 */
#pragma once
// An advertising SDK whose notifications the test raises itself, in any order, and which notes
// every call the game makes, with the game time of each load.
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/RewardedAdProvider.h"

namespace game {

class FakeAdSdk : public engine::RewardedAdProvider {
 public:
  struct Load {
    std::string unit;
    double gameTime;
  };

  std::vector<std::string> calls;
  std::vector<Load> loads;
  std::vector<std::string> shows;
  bool ready = false;
  bool initialized = false;

  void SetExtraParameter(const std::string& name, const std::string& value) override {
    calls.push_back("SetExtraParameter " + name + "=" + value);
  }
  void SetSdkKey(const std::string& key) override { calls.push_back("SetSdkKey " + key); }
  void SetDoNotSell(bool doNotSell) override { calls.push_back(std::string("SetDoNotSell ") + (doNotSell ? "true" : "false")); }
  void Initialize() override { calls.push_back("Initialize"); }
  bool isInitialized() const override { return initialized; }
  void LoadRewardedAd(const std::string& adUnitId) override { loads.push_back({adUnitId, engine::Time::time()}); }
  // One flag answers for every ad unit.
  bool IsRewardedAdReady(const std::string&) const override { return ready; }
  void ShowRewardedAd(const std::string& adUnitId) override {
    shows.push_back(adUnitId);
    // Showing uses the ad up, so FinishLoad must run before another is ready.
    ready = false;
  }
  void ShowConsentFlowForExistingUser(std::function<void(engine::ConsentStatus)> done) override {
    calls.push_back("ShowConsentFlowForExistingUser");
    done(engine::ConsentStatus::Refused);
  }
  void Update(float) override {}

  void FinishInitialize() {
    // Set before the event, so listeners already see the new state.
    initialized = true;
    onInitialized.Raise();
  }
  void FinishLoad() {
    ready = true;
    onLoaded.Raise();
  }
  void FailLoad() { onLoadFailed.Raise({204, "no fill"}); }
};

}  // namespace game

#pragma once
// The advertising SDK as the game sees it: one rewarded ad unit, the privacy-consent form and the
// SDK's notifications. Notifications are delivered only from Update, which the runtime calls at
// the start of every frame with the real seconds the last frame took: they arrive on the main
// thread, never inside a call the game made to the provider, and keep coming while the game
// clock is frozen.
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

struct AdError {
  int code = 0;
  std::string message;
};

std::string TraceArg(const AdError& error);

enum class ConsentStatus { Given, Refused };

const char* ToString(ConsentStatus status);

class RewardedAdProvider {
 public:
  RewardedAdProvider() = default;
  RewardedAdProvider(const RewardedAdProvider&) = delete;
  RewardedAdProvider& operator=(const RewardedAdProvider&) = delete;
  virtual ~RewardedAdProvider() = default;

  // Set-up, called in this order before Initialize.
  virtual void SetExtraParameter(const std::string& name, const std::string& value) = 0;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  // Starts the SDK; onInitialized announces that it is ready.
  virtual void Initialize() = 0;
  virtual bool isInitialized() const = 0;

  // Outcome through onLoaded or onLoadFailed. A load of the unit already loaded or loading does
  // nothing.
  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  // Puts the loaded ad on screen: onDisplayed (or onDisplayFailed), then onRewardReceived and
  // onHidden in the SDK's order. The ad is used up by the showing.
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  // Shows the privacy-consent form again to a user who has answered it before; `done` gets the
  // answer.
  virtual void ShowConsentFlowForExistingUser(std::function<void(ConsentStatus)> done) = 0;

  // Delivers what became due; `realSeconds` is the real time since the previous call.
  virtual void Update(float realSeconds) = 0;

  Event<> onInitialized{"RewardedAds.onInitialized"};
  Event<> onLoaded{"RewardedAds.onLoaded"};
  Event<const AdError&> onLoadFailed{"RewardedAds.onLoadFailed"};
  Event<> onDisplayed{"RewardedAds.onDisplayed"};
  Event<const AdError&> onDisplayFailed{"RewardedAds.onDisplayFailed"};
  Event<> onClicked{"RewardedAds.onClicked"};
  // Revenue of one impression, in US dollars.
  Event<double> onRevenuePaid{"RewardedAds.onRevenuePaid"};
  Event<> onHidden{"RewardedAds.onHidden"};
  Event<> onRewardReceived{"RewardedAds.onRewardReceived"};
};

}  // namespace engine

/*
 * Checks how AdsManagerMax starts the ad SDK, retries failed loads, freezes and mutes the game
 * around a rewarded ad and announces the outcome. The fixture's scene holds the manager, two audio
 * sources and the effects switch, while FakeAdSdk records what it is asked and lets a test answer
 * by hand. Each test loads that scene through Start or StartReady and then plays the SDK's side.
 * The manager's static events are gathered in heard, with a mark on those that arrive while the
 * clock is stopped, so one comparison covers both order and freezing.
 */
#include "game/services/AdsManagerMax.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/FakeAdSdk.h"
#include "tests/game/ScratchPrefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "game/sound/AudioOnOff.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kKey(86, 'K');
const std::string kUnit = "0123456789abcdef";

class AdsManagerTest : public ::testing::Test {
 protected:
  AdsManagerTest() {
    engine::Log::SetConsoleEnabled(false);
    runtime.SetPrefs(scratchPrefs.Open());
    auto fake = std::make_unique<FakeAdSdk>();
    // The raw pointer is taken before the move hands ownership to the runtime's services, so tests
    // can still script the fake.
    sdk = fake.get();
    runtime.services().SetAds(std::move(fake));
    // The builder runs when the scene loads, so ads, effects and music stay null until Start.
    // AudioOnOff is handed effects alone, yet the tests expect music to be muted during an ad too.
    runtime.scenes().Register(1, "Ads", [this](engine::Scene& s) {
      effects = s.CreateObject("Effects")->AddComponent<engine::AudioSource>();
      music = s.CreateObject("BgMusic")->AddComponent<engine::AudioSource>();
      s.CreateObject("AudioOnOff")->AddComponent<AudioOnOff>()->sounds = effects;
      ads = s.CreateObject("AdsManagerMax")->AddComponent<AdsManagerMax>();
      ads->sdkKey = kKey;
      ads->RewardedAdUnitId = kUnit;
    });
    const char* names[] = {"onRewardedAd", "onRewardedFailed", "onRewardedAvailable", "onRewardedNotReceived",
                           "onRewardedAdClosed"};
    engine::Event<>* events[] = {&AdsManagerMax::onRewardedAd, &AdsManagerMax::onRewardedFailed,
                                 &AdsManagerMax::onRewardedAvailable, &AdsManagerMax::onRewardedNotReceived,
                                 &AdsManagerMax::onRewardedAdClosed};
    // Names and events pair up by index, so a new event needs an entry at the same place in both
    // arrays and a higher bound here. The callback copies the name because the loop's string is
    // gone when an event arrives.
    for (int i = 0; i < 5; ++i) {
      std::string name = names[i];
      subs_.push_back(events[i]->Subscribe([this, name] {
        heard.push_back(name + (engine::Time::timeScale() == 0 ? " (frozen)" : ""));
      }));
    }
  }
  ~AdsManagerTest() override {
    // The events are static and their callbacks write to this fixture, so they are dropped before
    // the scene is torn down and nothing raised during unloading reaches heard.
    subs_.clear();
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  void Start() {
    runtime.scenes().LoadScene(1);
    Frames(1);
  }
  // Started, initialized and holding one loaded ad.
  void StartReady() {
    // The manager asks for a load once initialization has finished, and FinishLoad then answers
    // that request.
    Start();
    sdk->FinishInitialize();
    sdk->FinishLoad();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.RunFrame(kFrame);
  }

  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  FakeAdSdk* sdk = nullptr;
  AdsManagerMax* ads = nullptr;
  engine::AudioSource* effects = nullptr;
  engine::AudioSource* music = nullptr;
  std::vector<std::string> heard;

  std::vector<engine::Subscription> subs_;
};

TEST_F(AdsManagerTest, StartsTheSdkInOrderAndLoadsOnlyOnceItIsInitialized) {
  Start();
  EXPECT_EQ(sdk->calls, (std::vector<std::string>{"SetExtraParameter disable_all_logs=true", "SetSdkKey " + kKey,
                                                  "SetDoNotSell true", "Initialize"}));
  EXPECT_TRUE(sdk->loads.empty());
  sdk->FinishInitialize();
  ASSERT_EQ(sdk->loads.size(), 1u);
  EXPECT_EQ(sdk->loads[0].unit, kUnit);
}

TEST_F(AdsManagerTest, FailedLoadsRetryAfterGrowingDelaysOnGameTimeAndASuccessStartsOver) {
  Start();
  sdk->FinishInitialize();
  std::vector<double> delays;
  auto failAndWaitForRetry = [&] {
    size_t before = sdk->loads.size();
    double failedAt = engine::Time::time();
    sdk->FailLoad();
    // The limit of 4200 frames is 70 s of game time, which outlasts the longest expected wait of
    // 64 s. If no load comes by then, -1 is recorded and the comparison fails.
    for (int i = 0; i < 70 * 60 && sdk->loads.size() == before; ++i) Frames(1);
    delays.push_back(sdk->loads.size() > before ? sdk->loads.back().gameTime - failedAt : -1);
  };
  for (int i = 0; i < 7; ++i) failAndWaitForRetry();
  const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64};
  ASSERT_EQ(delays.size(), expected.size());
  // The wait doubles with each failure up to the sixth: the third waits 8 s, the sixth 64 s, and
  // the seventh still 64 s rather than 128, though the attempt counter goes on to 7.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(delays[i], expected[i], 2 * kFrame) << "failure " << i + 1;
  EXPECT_EQ(ads->rewardedRetryAttempt, 7);

  sdk->FinishLoad();
  EXPECT_EQ(ads->rewardedRetryAttempt, 0);
  delays.clear();
  failAndWaitForRetry();
  EXPECT_NEAR(delays[0], 2, 2 * kFrame);

  // A frozen clock holds the second retry (4 s) back.
  sdk->FailLoad();
  size_t loads = sdk->loads.size();
  engine::Time::SetTimeScale(0);
  Frames(5 * 60);
  EXPECT_EQ(sdk->loads.size(), loads);
  engine::Time::SetTimeScale(1);
  // The full 4 s are still due after the freeze: 235 frames make 3.92 s, just short, and 7 more
  // bring it to 4.03 s.
  Frames(4 * 60 - 5);
  EXPECT_EQ(sdk->loads.size(), loads);
  Frames(7);
  EXPECT_EQ(sdk->loads.size(), loads + 1);
}

TEST_F(AdsManagerTest, AShowWithNothingReadyOnlyReportsTheFailure) {
  StartReady();
  sdk->ready = false;
  // Half speed is neither the frozen 0 nor the normal 1, so an unwanted freeze or restore would
  // show.
  engine::Time::SetTimeScale(0.5f);
  engine::LogCapture log;
  ads->ShowRewardedAd();
  EXPECT_TRUE(log.Contains("rewarded not ready!!"));
  EXPECT_EQ(heard, std::vector<std::string>{"onRewardedFailed"});
  EXPECT_TRUE(sdk->shows.empty());
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FALSE(effects->mute);
  EXPECT_FALSE(ads->isAdTriggered);
  engine::Time::SetTimeScale(1);
}

TEST_F(AdsManagerTest, RewardThenCloseRestoresTheGameOnceAtTheReward) {
  StartReady();
  ads->ShowRewardedAd();
  EXPECT_EQ(sdk->shows, std::vector<std::string>{kUnit});
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(effects->mute);
  EXPECT_TRUE(music->mute);
  size_t loads = sdk->loads.size();

  sdk->onDisplayed.Raise();
  sdk->onRewardReceived.Raise();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(effects->mute);
  // The close finds the game already restored and leaves a clock the game has changed since.
  engine::Time::SetTimeScale(0.5f);
  sdk->onHidden.Raise();
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  // The reward event carries no mark because the clock runs again before it is raised.
  EXPECT_EQ(heard, (std::vector<std::string>{"onRewardedAvailable (frozen)", "onRewardedAd", "onRewardedAdClosed"}));
  EXPECT_EQ(sdk->loads.size(), loads + 1);
  engine::Time::SetTimeScale(1);
}

TEST_F(AdsManagerTest, ACloseWithoutRewardIsReportedWhileFrozenThenTheGameComesBack) {
  StartReady();
  ads->ShowRewardedAd();
  sdk->onDisplayed.Raise();
  size_t loads = sdk->loads.size();
  sdk->onHidden.Raise();
  EXPECT_EQ(heard, (std::vector<std::string>{"onRewardedAvailable (frozen)", "onRewardedAdClosed (frozen)"}));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(music->mute);
  EXPECT_EQ(sdk->loads.size(), loads + 1);
  // A reward after the close changes the clock no more.
  engine::Time::SetTimeScale(0.5f);
  sdk->onRewardReceived.Raise();
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  engine::Time::SetTimeScale(1);
}

TEST_F(AdsManagerTest, ADisplayFailureRestoresTheGameBeforeItIsReportedAndLoadsAgain) {
  StartReady();
  ads->ShowRewardedAd();
  size_t loads = sdk->loads.size();
  // Starts as true so that the test also fails if the event never reaches the watcher.
  bool mutedWhenHeard = true;
  auto watch = AdsManagerMax::onRewardedNotReceived.Subscribe([&] { mutedWhenHeard = effects->mute; });
  sdk->onDisplayFailed.Raise({-3, "scripted"});
  EXPECT_EQ(heard, std::vector<std::string>{"onRewardedNotReceived"});
  EXPECT_FALSE(mutedWhenHeard);
  EXPECT_EQ(sdk->loads.size(), loads + 1);
}

TEST_F(AdsManagerTest, ASoundThePlayerSwitchedOffStaysMutedAfterTheAd) {
  // Set before the scene loads, so the effects source is already muted when the ad starts.
  runtime.prefs().SetInt("SoundOn", 0);
  StartReady();
  EXPECT_TRUE(effects->mute);
  ads->ShowRewardedAd();
  EXPECT_TRUE(music->mute);
  sdk->onHidden.Raise();
  EXPECT_FALSE(music->mute);
  EXPECT_TRUE(effects->mute);
}

TEST_F(AdsManagerTest, TheConsentFormIsShownAgainAndItsAnswerIgnored) {
  StartReady();
  ads->LoadAndShowCmpFlow();
  EXPECT_EQ(sdk->calls.back(), "ShowConsentFlowForExistingUser");
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace game

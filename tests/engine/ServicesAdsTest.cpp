/*
 * Runs the local rewarded-ad provider through scripted and interactive showings and checks exactly
 * which notifications arrive, in what order and in which update. A journal subscribes to the
 * provider's events and writes them down as text, so a test can compare one update's deliveries
 * with a string literal. The fixture tests advance the provider directly with chosen amounts of
 * real time, while the last test hands it to a runtime and lets whole frames drive it. A showing
 * needs this order: SDK key, initialize, an update, load, enough updates to cover the load time,
 * then show.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/services/LocalRewardedAds.h"
#include "engine/ui/Text.h"
#include "ServicesTestSupport.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kUnit = "0123456789abcdef";

// Notes every notification; Step runs one Update and returns what it delivered.
class AdJournal {
 public:
  // The handlers capture this, so a journal must stay at the address where it was built, and the
  // provider must outlive it.
  explicit AdJournal(RewardedAdProvider& ads) : ads_(ads) {
    subs_.push_back(ads.onInitialized.Subscribe([this] { Note("Initialized"); }));
    subs_.push_back(ads.onLoaded.Subscribe([this] { Note("Loaded"); }));
    subs_.push_back(ads.onLoadFailed.Subscribe([this](const AdError& e) { Note("LoadFailed(" + std::to_string(e.code) + ")"); }));
    subs_.push_back(ads.onDisplayed.Subscribe([this] { Note("Displayed"); }));
    subs_.push_back(
        ads.onDisplayFailed.Subscribe([this](const AdError& e) { Note("DisplayFailed(" + std::to_string(e.code) + ")"); }));
    subs_.push_back(ads.onClicked.Subscribe([this] { Note("Clicked"); }));
    subs_.push_back(ads.onRevenuePaid.Subscribe([this](double) { Note("RevenuePaid"); }));
    subs_.push_back(ads.onHidden.Subscribe([this] { Note("Hidden"); }));
    subs_.push_back(ads.onRewardReceived.Subscribe([this] { Note("RewardReceived"); }));
  }

  // Clears first, so anything noted between updates is dropped; use Take where something else
  // drives the provider.
  std::string Step(float realSeconds = kFrame) {
    current_.clear();
    ads_.Update(realSeconds);
    return Take();
  }
  // What arrived since the last Step or Take.
  std::string Take() { return std::exchange(current_, {}); }
  // What `count` Updates delivered, one "|"-separated entry per Update.
  std::string Steps(int count) {
    // An empty update still leaves its separator: three updates of which the last delivers nothing
    // read "A|B|".
    std::string all;
    for (int i = 0; i < count; ++i) all += (i ? "|" : "") + Step();
    return all;
  }

 private:
  void Note(const std::string& what) { current_ += (current_.empty() ? "" : ",") + what; }

  RewardedAdProvider& ads_;
  std::vector<Subscription> subs_;
  std::string current_;
};

class LocalAdsTest : public testing::Test {
 protected:
  // Started and holding one loaded ad.
  void StartLoaded() {
    // A failing ASSERT returns from this helper only; the calling test carries on.
    ads.SetSdkKey("local-key");
    ads.Initialize();
    ASSERT_EQ(journal.Step(), "Initialized");
    ads.LoadRewardedAd(kUnit);
    ASSERT_EQ(journal.Step(ads.loadSeconds), "Loaded");
    ASSERT_TRUE(ads.IsRewardedAdReady(kUnit));
  }

  Runtime runtime;  // hears the ads' log lines
  LocalRewardedAds ads;
  // Declared after ads because its constructor subscribes to it; members are built in order and
  // destroyed in reverse.
  AdJournal journal{ads};
};

TEST_F(LocalAdsTest, ScriptedShowsDeliverTheirNotificationsInOrderOneStepPerUpdate) {
  struct Case {
    const char* script;
    const char* steps;  // four Updates after the show
  };
  const Case cases[] = {
      {"reward", "Displayed,RevenuePaid|RewardReceived|Hidden|"},
      {"close", "Displayed,RevenuePaid|Hidden||"},
      {"displayfail", "DisplayFailed(-3)|||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A new provider for each case, so no queued script word or loaded ad carries over from the
    // one before.
    LocalRewardedAds fresh;
    AdJournal notes(fresh);
    fresh.SetSdkKey("local-key");
    fresh.Initialize();
    notes.Step();
    fresh.LoadRewardedAd(kUnit);
    notes.Step(fresh.loadSeconds);
    ASSERT_TRUE(fresh.IsRewardedAdReady(kUnit));

    ASSERT_TRUE(fresh.Script(c.script));
    fresh.ShowRewardedAd(kUnit);
    EXPECT_FALSE(fresh.IsRewardedAdReady(kUnit)) << "a showing uses the ad up";
    EXPECT_EQ(notes.Steps(4), c.steps);
    EXPECT_FALSE(fresh.adOnScreen());
  }
}

TEST_F(LocalAdsTest, ScriptedShowsQueueAndWaitForAShowThatHasAnAd) {
  StartLoaded();
  ASSERT_TRUE(ads.Script("close"));
  ASSERT_TRUE(ads.Script("reward"));
  // Script words must match exactly; an unknown one is refused and leaves the queue as it was.
  EXPECT_FALSE(ads.Script("rewarded"));

  ads.ShowRewardedAd(kUnit);
  EXPECT_EQ(journal.Steps(3), "Displayed,RevenuePaid|Hidden|");

  // Nothing loaded: this show fails and leaves "reward" for the next real one.
  ads.ShowRewardedAd(kUnit);
  EXPECT_EQ(journal.Step(), "DisplayFailed(-2)");

  ads.LoadRewardedAd(kUnit);
  EXPECT_EQ(journal.Step(ads.loadSeconds), "Loaded");
  ads.ShowRewardedAd(kUnit);
  EXPECT_EQ(journal.Steps(3), "Displayed,RevenuePaid|RewardReceived|Hidden");
}

TEST_F(LocalAdsTest, LoadsTakeRealTimeAndFollowTheScriptedReadiness) {
  // In place before Initialize, so that it catches the line logged there.
  LogCapture log;
  ads.Initialize();
  EXPECT_EQ(CountLogLines(log, "no SDK key"), 1);
  EXPECT_EQ(journal.Step(), "");
  ads.LoadRewardedAd(kUnit);
  EXPECT_EQ(journal.Step(), "LoadFailed(-1)") << "a load before the SDK has started";

  ads.SetSdkKey("local-key");
  ads.Initialize();
  EXPECT_EQ(journal.Step(), "Initialized");
  ads.LoadRewardedAd(kUnit);
  // Halving a float is exact, so the two half steps add up to exactly loadSeconds and the second
  // must complete the load.
  EXPECT_EQ(journal.Step(ads.loadSeconds * 0.5f), "");
  EXPECT_FALSE(ads.IsRewardedAdReady(kUnit));
  EXPECT_EQ(journal.Step(ads.loadSeconds * 0.5f), "Loaded");
  EXPECT_FALSE(ads.IsRewardedAdReady("another-unit"));

  // loadfail: the next load to complete fails, the one after succeeds.
  ads.Script("loadfail");
  // This showing only uses up the loaded ad in two updates, so that a new load can start;
  // "loadfail" stays pending through it.
  ads.Script("close");
  ads.ShowRewardedAd(kUnit);
  journal.Steps(2);
  ads.LoadRewardedAd(kUnit);
  EXPECT_EQ(journal.Step(ads.loadSeconds), "LoadFailed(204)");
  ads.LoadRewardedAd(kUnit);
  EXPECT_EQ(journal.Step(ads.loadSeconds), "Loaded");

  // notready takes the ad back and holds every load until ready.
  ads.Script("notready");
  EXPECT_FALSE(ads.IsRewardedAdReady(kUnit));
  ads.LoadRewardedAd(kUnit);
  EXPECT_EQ(journal.Step(ads.loadSeconds * 100), "");
  ads.Script("ready");
  // The time spent waiting counts towards the load, so one short update is enough once readiness
  // is back.
  EXPECT_EQ(journal.Step(), "Loaded");
  EXPECT_TRUE(ads.IsRewardedAdReady(kUnit));
}

TEST_F(LocalAdsTest, ConsentFormAnswersAtTheNextUpdate) {
  std::vector<ConsentStatus> answers;
  ads.ShowConsentFlowForExistingUser([&](ConsentStatus s) { answers.push_back(s); });
  // The form never answers inside the call itself, even though nothing was scripted; the default
  // answer, Given, comes with the update.
  EXPECT_TRUE(answers.empty());
  journal.Step();
  ads.ScriptConsent(ConsentStatus::Refused);
  ads.ShowConsentFlowForExistingUser([&](ConsentStatus s) { answers.push_back(s); });
  journal.Step();
  EXPECT_EQ(answers, (std::vector<ConsentStatus>{ConsentStatus::Given, ConsentStatus::Refused}));
}

// The ad manager freezes the game clock while an ad shows; the interactive ad must still count
// down, and its reward comes when the player closes it, together with the close, so the game
// comes back only as the page goes.
TEST(LocalAdsRuntimeTest, InteractiveAdCountsDownOnRealTimeAndRewardsAtTheClose) {
  // Declared first and so destroyed last: it owns the provider that the journal and the
  // subscriptions refer to.
  Runtime runtime;
  auto owned = std::make_unique<LocalRewardedAds>();
  // Taken before the move, which leaves owned null.
  LocalRewardedAds& ads = *owned;
  runtime.services().SetAds(std::move(owned));
  AdJournal journal(ads);
  Subscription load = ads.onInitialized.Subscribe([&] { ads.LoadRewardedAd(kUnit); });
  Subscription freeze = ads.onDisplayed.Subscribe([&] { runtime.clock().timeScale = 0; });
  Subscription thaw = ads.onRewardReceived.Subscribe([&] { runtime.clock().timeScale = 1; });

  ads.SetSdkKey("local-key");
  ads.Initialize();
  // Stops as soon as the ad is ready; the cap of 120 frames, 2 s, keeps a load that never finishes
  // from hanging the test.
  for (int i = 0; i < 120 && !ads.IsRewardedAdReady(kUnit); ++i) runtime.RunFrame(kFrame);
  ASSERT_EQ(journal.Take(), "Initialized,Loaded");

  ads.ShowRewardedAd(kUnit);
  runtime.RunFrame(kFrame);
  EXPECT_EQ(journal.Take(), "Displayed,RevenuePaid");
  ASSERT_TRUE(ads.adOnScreen());
  const double frozenAt = runtime.clock().time();
  // The frame that displays the ad takes nothing off the countdown; the next one takes the first
  // kFrame.
  EXPECT_NEAR(ads.secondsLeft(), ads.countdownSeconds, 1e-4);
  EXPECT_FALSE(ads.canClose());
  EXPECT_FALSE(ads.Close()) << "no close button during the countdown";
  // Its page in the running game shows the same.
  ASSERT_NE(FindObject("LocalAdPage"), nullptr);
  auto status = [] { return FindObject("AdStatusText")->GetComponent<Text>()->text; };
  EXPECT_EQ(status(), "Reward in 5");
  EXPECT_EQ(FindObject("AdCloseButton"), nullptr);

  ads.Click();
  runtime.RunFrame(kFrame);
  EXPECT_EQ(journal.Take(), "Clicked");
  EXPECT_NEAR(ads.secondsLeft(), ads.countdownSeconds - kFrame, 1e-4);

  // Starts at 1 because the click's frame already counted down. A 5 s countdown takes about 300
  // frames, and the two frames of tolerance absorb rounding from the repeated steps.
  int frames = 1;
  while (!ads.canClose() && frames < 1000) {
    runtime.RunFrame(kFrame);
    ++frames;
  }
  EXPECT_NEAR(frames * kFrame, ads.countdownSeconds, 2 * kFrame);
  EXPECT_EQ(journal.Take(), "") << "no reward before the player closes the ad";
  // Exact on purpose: the remaining time stops at zero instead of going slightly negative.
  EXPECT_EQ(ads.secondsLeft(), 0.0f);
  EXPECT_EQ(status(), "Close to collect");
  EXPECT_NE(FindObject("AdCloseButton"), nullptr);

  runtime.RunFrame(5.0f);
  EXPECT_TRUE(ads.adOnScreen()) << "the ad waits for its close button";
  EXPECT_EQ(runtime.clock().time(), frozenAt) << "the game clock stood still behind the page";
  // Close only accepts the request; its notifications arrive with the next frame, the reward
  // first, which sets the time scale back to 1 before Hidden.
  EXPECT_TRUE(ads.Close());
  runtime.RunFrame(kFrame);
  EXPECT_EQ(journal.Take(), "RewardReceived,Hidden") << "reward and close in the same frame";
  EXPECT_FALSE(ads.adOnScreen());
  EXPECT_EQ(FindObject("LocalAdPage"), nullptr) << "the page went in the frame the game came back";
  EXPECT_EQ(runtime.clock().timeScale, 1.0f);
}

}  // namespace
}  // namespace engine

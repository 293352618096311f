#include "game/economy/CoinReward.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/FakeAdSdk.h"
#include "tests/game/ScratchPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CollectablesManager.h"
#include "game/services/AdsManagerMax.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const engine::Vec3 kWallet(500, 800, 0);

// A reward of three coins that burst to (100, 0), (0, 100) and (-100, 0) around it, as the scene
// would hang it: the holder and its label under the reward's own object.
CoinReward* AddReward(engine::Scene& s, const std::string& name, engine::GameObject* target) {
  engine::GameObject* object = s.CreateObject(name);
  auto* reward = object->AddComponent<CoinReward>();
  reward->target = target;
  reward->coinHold = s.CreateObject("CoinHold", object);
  for (engine::Vec3 at : {engine::Vec3(100, 0, 0), engine::Vec3(0, 100, 0), engine::Vec3(-100, 0, 0)}) {
    engine::GameObject* coin = s.CreateObject("Coin", reward->coinHold);
    coin->transform().SetLocalPosition(at);
    coin->AddComponent<engine::Image>()->color.a = 0;
  }
  reward->coinHold->SetActive(false);
  reward->coinReward = s.CreateObject("Label", object)->AddComponent<engine::Text>();
  object->SetActive(false);
  return reward;
}

// The wallet with a coin label, the ad manager over an SDK the test drives, the wallet's coin
// display, and two rewards waiting to be shown: "Reward" and "Other".
class CoinRewardTest : public ::testing::Test {
 protected:
  CoinRewardTest() {
    engine::Log::SetConsoleEnabled(false);
    runtime.SetPrefs(scratchPrefs.Open());
    auto fake = std::make_unique<FakeAdSdk>();
    sdk = fake.get();
    runtime.services().SetAds(std::move(fake));
    runtime.scenes().Register(1, "Reward", [this](engine::Scene& s) {
      wallet = s.CreateObject("CollectablesManager")->AddComponent<CollectablesManager>();
      wallet->coinsTxt = {s.CreateObject("Coins")->AddComponent<engine::Text>()};
      s.CreateObject("AdsManagerMax")->AddComponent<AdsManagerMax>();
      display = s.CreateObject("CoinCounter");
      display->transform().SetPosition(kWallet);
      reward = AddReward(s, "Reward", display);
      other = AddReward(s, "Other", display);
    });
    runtime.scenes().LoadScene(1);
    Frames(1);
    sdk->FinishInitialize();
    sdk->FinishLoad();
  }
  ~CoinRewardTest() override {
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.RunFrame(kFrame);
  }
  void RunSeconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
  void Show(CoinReward* r) { r->gameObject()->SetActive(true); }
  engine::GameObject* Coin(CoinReward* r, int i) { return r->coinHold->child(i); }
  engine::Vec3 CoinAt(CoinReward* r, int i) { return Coin(r, i)->transform().position(); }
  float CoinScale(CoinReward* r, int i) { return Coin(r, i)->transform().localScale().x; }
  float CoinAlpha(CoinReward* r, int i) { return Coin(r, i)->GetComponent<engine::Image>()->color.a; }
  int Coins() const { return wallet->ReturnCoins(); }
  // The local SDK's showing as a test scripts it.
  void AdPays() {
    sdk->onDisplayed.Raise();
    sdk->onRewardReceived.Raise();
    sdk->onHidden.Raise();
  }

  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  FakeAdSdk* sdk = nullptr;
  CollectablesManager* wallet = nullptr;
  engine::GameObject* display = nullptr;
  CoinReward* reward = nullptr;
  CoinReward* other = nullptr;
};

void ExpectNear(engine::Vec3 actual, engine::Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.5f);
  EXPECT_NEAR(actual.y, expected.y, 0.5f);
}

TEST_F(CoinRewardTest, TheEndOfMatchBonusIsOneInTwentyOfTheMatchsCoinsFrom10To500) {
  reward->rewardFinal = true;
  const std::pair<int, int> cases[] = {{0, 10}, {150, 10}, {219, 10}, {220, 11}, {4000, 200}, {10000, 500}, {99999, 500}};
  for (auto [matchCoins, bonus] : cases) {
    wallet->coinsCurrent = matchCoins;
    Show(reward);
    EXPECT_EQ(reward->rewardCoins, bonus) << matchCoins;
    EXPECT_EQ(reward->coinReward->text, "+" + std::to_string(bonus)) << matchCoins;
    reward->gameObject()->SetActive(false);
  }
  // Shown without starting by itself, it pays nothing.
  EXPECT_EQ(Coins(), 200);
}

TEST_F(CoinRewardTest, AnAutomaticRewardPaysAfterItsRealTimeDelayAndEachCoinLandsOnePointThreeSecondsAfterItsLaunch) {
  reward->autoReward = true;
  reward->rewardCoins = 30;
  reward->delay = 0.25f;
  reward->transform()->SetPosition(engine::Vec3(10, 20, 0));
  engine::Time::SetTimeScale(0);  // the wait is on real time
  Show(reward);
  RunSeconds(0.45f);
  EXPECT_EQ(Coins(), 200);
  EXPECT_FALSE(reward->coinHold->activeSelf());
  engine::Time::SetTimeScale(1);
  RunSeconds(0.1f);
  // Paid the moment the flight starts; the label counts up later on its own.
  EXPECT_EQ(Coins(), 230);
  EXPECT_EQ(runtime.prefs().GetInt("Coins", 0), 230);
  EXPECT_TRUE(reward->coinHold->activeSelf());
  // The first coin left from the reward's own place at half scale; the others wait unseen in theirs.
  EXPECT_LT(glm::distance(CoinAt(reward, 0), engine::Vec3(10, 20, 0)), 50.0f);
  EXPECT_LT(CoinScale(reward, 0), 1.0f);
  EXPECT_FLOAT_EQ(CoinAlpha(reward, 1), 0);
  ExpectNear(CoinAt(reward, 1), engine::Vec3(10, 120, 0));

  // Launch times 0, 0.25 and 0.5 s from the start of the flight, which ran about 0.05 s already.
  RunSeconds(0.30f);  // 0.35: the first coin has burst to its place, grown to twice its first scale
  EXPECT_LT(glm::distance(CoinAt(reward, 0), engine::Vec3(110, 20, 0)), 5.0f);
  EXPECT_NEAR(CoinScale(reward, 0), 1.0f, 0.1f);
  EXPECT_FLOAT_EQ(CoinAlpha(reward, 0), 1);
  EXPECT_GT(CoinAlpha(reward, 1), 0);
  EXPECT_FLOAT_EQ(CoinAlpha(reward, 2), 0);
  RunSeconds(1.0f);  // 1.35: the first has reached the wallet, the second not yet
  ExpectNear(CoinAt(reward, 0), kWallet);
  EXPECT_GT(glm::distance(CoinAt(reward, 1), kWallet), 20.0f);
  RunSeconds(0.25f);  // 1.6: the first is back in its place, gone from sight, the second has landed
  ExpectNear(CoinAt(reward, 0), engine::Vec3(110, 20, 0));
  EXPECT_FLOAT_EQ(CoinAlpha(reward, 0), 0);
  EXPECT_FLOAT_EQ(CoinScale(reward, 0), 0.25f);
  ExpectNear(CoinAt(reward, 1), kWallet);
  RunSeconds(1.0f);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(CoinAlpha(reward, i), 0) << i;
  EXPECT_EQ(Coins(), 230);
}

TEST_F(CoinRewardTest, TheBackdropDimsAndTakesTouchesForAMomentThenLetsThemThrough) {
  auto* backdrop = reward->gameObject()->AddComponent<engine::Image>();
  backdrop->raycastTarget = false;
  Show(reward);
  Frames(1);
  reward->RewardCoins();
  EXPECT_TRUE(backdrop->raycastTarget);
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(backdrop->color.a, 0.5f);
  EXPECT_TRUE(backdrop->raycastTarget);
  RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(backdrop->color.a, 0);
  EXPECT_FALSE(backdrop->raycastTarget);
}

TEST_F(CoinRewardTest, TheAdOfferPaysTwiceTheMatchsCoinsToTheRewardThatAskedAlone) {
  engine::GameObject* offer = reward->gameObject()->CreateChild("OfferButton");
  reward->rewardedAdFinal = true;
  reward->objsTohide = {offer};
  reward->currentCoins = display->AddComponent<engine::Text>();
  other->rewardCoins = 40;
  wallet->coinsCurrent = 45;
  Show(reward);
  Show(other);
  Frames(1);
  EXPECT_TRUE(offer->activeSelf());
  EXPECT_EQ(reward->currentCoins->text, "45");
  EXPECT_EQ(reward->coinReward->text, "+90");

  reward->RewardCoinsButton();
  EXPECT_EQ(sdk->shows.size(), 1u);
  EXPECT_TRUE(reward->rewardedAd);
  AdPays();
  EXPECT_EQ(Coins(), 290);
  EXPECT_FALSE(reward->rewardedAd);
  EXPECT_TRUE(reward->coinHold->activeSelf());
  // The other one heard the reward too, and only noted it until the ad closed.
  EXPECT_FALSE(other->rewardedReceived);
  EXPECT_FALSE(other->coinHold->activeSelf());
  // The offer may be taken again, and pays again.
  sdk->FinishLoad();
  reward->RewardCoinsButton();
  AdPays();
  EXPECT_EQ(Coins(), 380);
}

TEST_F(CoinRewardTest, TheAdOfferOfAMatchWithoutCoinsHidesItsObjectsAndItsFlightAddsNothing) {
  engine::GameObject* offer = reward->gameObject()->CreateChild("OfferButton");
  reward->rewardedAdFinal = true;
  reward->objsTohide = {offer};
  Show(reward);
  Frames(1);
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_EQ(reward->coinReward->text, "+0");
  reward->RewardCoinsButton();
  AdPays();
  EXPECT_TRUE(reward->coinHold->activeSelf());
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(CoinAlpha(reward, 0), 1);
  EXPECT_EQ(Coins(), 200);

  // The next showing, after a match with coins, offers it again.
  reward->gameObject()->SetActive(false);
  wallet->coinsCurrent = 3;
  Show(reward);
  EXPECT_TRUE(offer->activeSelf());
}

TEST_F(CoinRewardTest, AnAdClosedBeforeItsRewardCancelsTheRequestAndALaterRewardPaysNothing) {
  reward->rewardCoins = 50;
  Show(reward);
  Frames(1);
  reward->RewardCoinsButton();
  sdk->onDisplayed.Raise();
  sdk->onHidden.Raise();
  EXPECT_FALSE(reward->rewardedAd);
  AdsManagerMax::onRewardedAd.Raise();
  EXPECT_TRUE(reward->rewardedReceived);
  EXPECT_EQ(Coins(), 200);

  // An ad that could not be shown cancels the request too.
  reward->RewardCoinsButton();
  EXPECT_FALSE(reward->rewardedAd);
  AdsManagerMax::onRewardedAd.Raise();
  EXPECT_EQ(Coins(), 200);
}

TEST_F(CoinRewardTest, AFlightOfOrangesLeavesTheWalletAndEveryOtherStartPaysAgain) {
  reward->rewardCoins = 25;
  reward->oranges = true;
  Show(reward);
  Frames(1);
  reward->RewardCoins();
  EXPECT_TRUE(reward->coinHold->activeSelf());
  EXPECT_EQ(Coins(), 200);

  reward->oranges = false;
  reward->RewardCoins();
  reward->RewardCoinsCallback();
  EXPECT_EQ(Coins(), 250);
}

TEST_F(CoinRewardTest, ACopyForOneRewardPaysAtOnceFliesToItsNewTargetAndRemovesItself) {
  auto made = engine::MakeTemplate("ClaimReward");
  made->AddComponent<CoinReward>()->coinHold = made->CreateChild("CoinHold");
  made->FindDescendant("CoinHold")->CreateChild("Coin")->AddComponent<engine::Image>();
  engine::GameObject* elsewhere = runtime.scenes().activeScene()->CreateObject("Elsewhere");
  elsewhere->transform().SetPosition(engine::Vec3(-300, 40, 0));

  engine::GameObject* copy = engine::Instantiate(*made, engine::Vec3(0), engine::kIdentityRotation);
  auto* claim = copy->GetComponent<CoinReward>();
  claim->RewardInstantiated(15, elsewhere);
  EXPECT_EQ(Coins(), 215);
  Frames(1);
  EXPECT_EQ(engine::PrefsStore(scratchPrefs.path(), engine::PrefsAccess::ReadOnly).GetInt("Coins", 0), 215);
  RunSeconds(0.5f + 1.35f);
  ExpectNear(copy->FindDescendant("Coin")->transform().position(), engine::Vec3(-300, 40, 0));
  EXPECT_EQ(Coins(), 215);
  // Gone 7.2 s after the wait that follows its last launch: 0.5 + 0.5 + 7.2 s after it was made.
  RunSeconds(6.0f);
  EXPECT_NE(engine::FindObject("ClaimReward"), nullptr);
  RunSeconds(0.5f);
  EXPECT_EQ(engine::FindObject("ClaimReward"), nullptr);

  // A copy hidden with its panel mid-flight goes at once; its coins stay in the wallet.
  engine::GameObject* panel = runtime.scenes().activeScene()->CreateObject("Panel");
  engine::Instantiate(*made, engine::Vec3(0), engine::kIdentityRotation, panel)
      ->GetComponent<CoinReward>()
      ->RewardInstantiated(5, elsewhere);
  RunSeconds(0.7f);
  panel->SetActive(false);
  Frames(1);
  EXPECT_EQ(panel->childCount(), 0);
  EXPECT_EQ(Coins(), 220);
}

}  // namespace
}  // namespace game

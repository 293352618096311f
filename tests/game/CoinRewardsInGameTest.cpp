// The coin rewards of the game scene: the failure card's bonus and its offer to double the match's
// coins for an ad, over an advertising SDK the test drives.
#include <memory>

#include "tests/game/FakeAdSdk.h"
#include "tests/game/ShellFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CollectablesManager.h"
#include "game/match/GameManager.h"

namespace game {
namespace {

class CoinRewardsInGameTest : public ShellTest {
 protected:
  CoinRewardsInGameTest() {
    auto fake = std::make_unique<FakeAdSdk>();
    sdk = fake.get();
    runtime.services().SetAds(std::move(fake));
  }
  std::string Amount(const std::string& reward) {
    return Find(reward)->FindDescendant("Amount")->GetComponent<engine::Text>()->text;
  }
  CollectablesManager& wallet() { return *CollectablesManager::Instance; }

  FakeAdSdk* sdk = nullptr;
};

TEST_F(CoinRewardsInGameTest, ALostMatchPaysItsBonusByItselfAndOffersTwiceItsCoinsForAnAd) {
  LoadGameScene();
  Seconds(1);
  Tap("PlayButton");
  sdk->FinishInitialize();
  sdk->FinishLoad();
  // The match's merges dropped 45 coins.
  wallet().AddCoinsIAP(45);
  GameManager::instance->SetGameoverState();
  Seconds(0.5f);
  ASSERT_TRUE(Shown(UIPanels::Failed));
  EXPECT_EQ(Amount("EndBonus"), "+10");
  // Hidden while the scene started with no coins, offered now.
  EXPECT_TRUE(Find("DoubleCoinsButton")->activeInHierarchy());
  EXPECT_EQ(Amount("DoubleCoinsButton"), "+90");
  EXPECT_EQ(wallet().ReturnCoins(), 245);
  Seconds(0.5f);
  EXPECT_EQ(wallet().ReturnCoins(), 255);

  Tap("DoubleCoinsButton");
  ASSERT_EQ(sdk->shows.size(), 1u);
  sdk->onDisplayed.Raise();
  sdk->onRewardReceived.Raise();
  sdk->onHidden.Raise();
  EXPECT_EQ(wallet().ReturnCoins(), 345);
  // The shade over the screen holds the touches while the coins burst from its middle.
  EXPECT_TRUE(Find("DoubleCoins")->GetComponent<engine::Image>()->raycastTarget);
  EXPECT_TRUE(Find("DoubleCoins")->FindDescendant("CoinHold")->activeSelf());
  Seconds(1.5f);
  EXPECT_FALSE(Find("DoubleCoins")->GetComponent<engine::Image>()->raycastTarget);
  EXPECT_EQ(runtime.prefs().GetInt("Coins", 0), 345);
  // The store's counter has counted up with the others.
  EXPECT_EQ(Find("StoreCoins")->GetComponent<engine::Text>()->text, "345");
}

}  // namespace
}  // namespace game

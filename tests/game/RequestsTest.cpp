// Revive and booster requests through the real scene: paid from stock or by a rewarded ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/MatchSceneFixture.h"
#include "engine/core/Log.h"
#include "game/services/AdsManagerMax.h"

namespace game {
namespace {

// Listens to the booster events and plays the ad SDK's part by raising its reports by hand, so a
// test decides if and when a reward comes. The events heard, in order, are what most booster tests
// compare.
class RequestsTest : public MatchSceneTest {
 protected:
  RequestsTest() {
    const std::pair<engine::Event<>*, const char*> watched[] = {
        {&GameManager::onShake, "shake"},       {&GameManager::onShakeOff, "shakeOff"},
        {&GameManager::onHummer, "hammer"},     {&GameManager::onHummerOff, "hammerOff"},
        {&GameManager::onRewardedShakeHummer, "locked"}};
    // The name is copied into the handler as a string, and the subscription is kept, since the
    // handler must stay connected for the whole test.
    for (auto [event, name] : watched) subs_.push_back(event->Subscribe([this, name = std::string(name)] { heard.push_back(name); }));
  }
  // The handlers write into this object, so they are disconnected before the base fixture is torn
  // down.
  ~RequestsTest() override { subs_.clear(); }

  void SetStock(const char* key, int count) { runtime.prefs().SetInt(key, count); }
  void Lose() {
    game().SetGameoverState();
    Frames(1);
  }
  // The local SDK's showing as a test scripts it; the clock stays frozen until the restore.
  void ShowAndReward() {
    // The reward is reported while the ad is still open. ShowAndClose leaves it out, and a test
    // may raise it later to play a late reward.
    sdk->onDisplayed.Raise();
    sdk->onRewardReceived.Raise();
    sdk->onHidden.Raise();
  }
  void ShowAndClose() {
    sdk->onDisplayed.Raise();
    sdk->onHidden.Raise();
  }

  std::vector<std::string> heard;

 private:
  std::vector<engine::Subscription> subs_;
};

TEST_F(RequestsTest, AReviveFromStockSpendsOneMergesEveryPairAndFreesTheBoostersLater) {
  SetStock("reviveKey", 3);
  StartMatch();
  // Five of one size and three of another, apart: two pairs and one pair merge, one of each stays.
  float x = -2.0f;
  // The five stand at -2.0, -1.2, -0.4, 0.4 and 1.2, and the three at -2.0, -0.6 and 0.8 in a row
  // above, so equal pieces are not left touching.
  for (int i = 0; i < 5; ++i, x += 0.8f) Hold(FruitType::Trei, engine::Vec2(x, -3.5f));
  x = -2.0f;
  for (int i = 0; i < 3; ++i, x += 1.4f) Hold(FruitType::Sase, engine::Vec2(x, -1.5f));
  Lose();
  // Cleared so that the count below holds just the merges made by the revive.
  merges.clear();

  engine::Time::SetTimeScale(0);  // the boosters come back on real time
  game().SetReviveState();
  EXPECT_EQ(game().gameState, GameState::Revive);
  EXPECT_FALSE(game().reviveOn);
  EXPECT_EQ(wallet().ReturnRevives(), 2);
  EXPECT_EQ(runtime.prefs().GetInt("reviveKey", 0), 2);
  // Five pieces make two pairs and three make one, so 3 merges: two to the next size of the first
  // kind and one of the second.
  ASSERT_EQ(merges.size(), 3u);
  EXPECT_EQ(std::count_if(merges.begin(), merges.end(), [](auto& m) { return m.type == FruitType::Patru; }), 2);
  EXPECT_EQ(std::count_if(merges.begin(), merges.end(), [](auto& m) { return m.type == FruitType::Sapte; }), 1);
  EXPECT_TRUE(sdk->shows.empty());

  // The boosters are still locked after 33 frames and free after 38. With the time scale at 0, a
  // wait on game time would not end at all.
  Frames(33);
  EXPECT_FALSE(game().canShake);
  Frames(5);
  EXPECT_TRUE(game().canShake);
  EXPECT_TRUE(game().canHummer);
  // The time scale is static and would stay at 0 for the tests that follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(RequestsTest, AReviveWithoutStockWaitsForTheAdsReward) {
  StartMatch();
  Lose();
  game().SetReviveState();
  EXPECT_TRUE(game().reviveOn);
  EXPECT_EQ(sdk->shows.size(), 1u);
  // The request is open and its ad is asked for, but the match stays lost until the reward
  // arrives.
  EXPECT_EQ(game().gameState, GameState::Gameover);
  ShowAndReward();
  EXPECT_EQ(game().gameState, GameState::Revive);
  EXPECT_FALSE(game().reviveOn);
  EXPECT_FALSE(game().rewardedReceived);
  // The rewarded revive is used at once and does not pass through the stock.
  EXPECT_EQ(wallet().ReturnRevives(), 0);
}

TEST_F(RequestsTest, AReviveAdThatGrantsNothingLeavesTheMatchLost) {
  struct Case {
    const char* outcome;
    int framesUntilCleared;  // of game time after the SDK's last report
  };
  for (Case c : {Case{"close", 12}, Case{"displayfail", 0}, Case{"notready", 0}}) {
    SCOPED_TRACE(c.outcome);
    StartMatch();
    Lose();
    engine::LogCapture log;
    std::string outcome = c.outcome;
    // No line of the loop sets this back, so the case stands last in the list.
    if (outcome == "notready") sdk->ready = false;
    game().SetReviveState();
    if (outcome == "close") ShowAndClose();
    if (outcome == "displayfail") sdk->onDisplayFailed.Raise({-3, "scripted"});
    EXPECT_EQ(log.Contains("rewarded not ready!!"), outcome == "notready");
    if (c.framesUntilCleared > 0) {
      // A close is not yet a refusal: the reward may still come, and the wait for it runs on
      // the game clock only.
      engine::Time::SetTimeScale(0);
      // Sixty frames with game time stopped must not use up any of the wait.
      Frames(60);
      EXPECT_TRUE(game().reviveOn);
      engine::Time::SetTimeScale(1);
      // For a close that is 10 frames, still inside the wait of 12. The 3 after it make 13, just
      // past its end.
      Frames(c.framesUntilCleared - 2);
      EXPECT_TRUE(game().reviveOn);
      Frames(3);
    }
    EXPECT_FALSE(game().reviveOn);
    EXPECT_EQ(game().gameState, GameState::Gameover);
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
}

TEST_F(RequestsTest, ARewardThatComesJustAfterTheCloseStillCounts) {
  SetStock("hummerKey", 0);
  StartMatch();
  Lose();
  game().SetReviveState();
  ShowAndClose();
  // Six frames is half of the wait after a close, so the reward is still in time.
  Frames(6);
  sdk->onRewardReceived.Raise();
  EXPECT_EQ(game().gameState, GameState::Revive);
  // Runs past the end of the wait, which must not take back a revive already granted.
  Frames(30);
  EXPECT_EQ(game().gameState, GameState::Revive);

  // A hammer granted in the wait runs on; its end comes from the hammer, not from the wait.
  Seconds(1);
  Hold(FruitType::Doi, engine::Vec2(0, -3.5f));
  sdk->FinishLoad();
  game().SetHummer();
  ShowAndClose();
  Frames(3);
  sdk->onRewardReceived.Raise();
  // Again longer than the wait. Had the wait gone on after the reward, "hammerOff" would be in the
  // list below.
  Frames(30);
  EXPECT_EQ(heard, (std::vector<std::string>{"locked", "hammer"}));
  EXPECT_TRUE(game().hummerOn);
  // A reward long after the close grants nothing more.
  game().NoHummer();
  // Drops what ending the hammer raised, so that anything heard afterwards comes from the late
  // reward.
  heard.clear();
  sdk->onRewardReceived.Raise();
  EXPECT_TRUE(heard.empty());
}

TEST_F(RequestsTest, ABoosterWaitingForItsAdIsCancelledWithItsOffEventWhenNoRewardComes) {
  struct Case {
    const char* outcome;
    std::vector<std::string> shakeHeard;
    std::vector<std::string> hammerHeard;
  };
  // "locked" is expected just where the ad was displayed. A failed display gives the off event
  // alone, and an ad that was not ready gives no event.
  const Case cases[] = {
      {"close", {"locked", "shakeOff"}, {"locked", "hammerOff"}},
      {"displayfail", {"shakeOff"}, {"hammerOff"}},
      {"notready", {}, {}},
  };
  for (const Case& c : cases) {
    for (bool hammer : {false, true}) {
      SCOPED_TRACE(std::string(c.outcome) + (hammer ? " hammer" : " shake"));
      // The hammer stock has to be set to 0 because an unset one counts as 1, which would be spent
      // without an ad.
      SetStock("hummerKey", 0);
      StartMatch();
      Hold(FruitType::Doi, engine::Vec2(0, -3.5f));
      heard.clear();
      std::string outcome = c.outcome;
      if (outcome == "notready") sdk->ready = false;
      hammer ? game().SetHummer() : game().SetShake();
      if (outcome == "close") ShowAndClose();
      if (outcome == "displayfail") sdk->onDisplayFailed.Raise({-3, "scripted"});
      // Half a second outlasts the wait for a late reward, so the cancelling has happened by now.
      Seconds(0.5f);
      EXPECT_EQ(heard, hammer ? c.hammerHeard : c.shakeHeard);
      EXPECT_FALSE(game().shakeOn || game().hummerOn);
      // The dropper is back whenever it was locked.
      EXPECT_TRUE(field().InputAccepted());
    }
  }
}

TEST_F(RequestsTest, ShakeAndHammerExcludeEachOtherAndADoublePressSpendsOnce) {
  SetStock("shakesKey", 2);
  SetStock("hummerKey", 2);
  StartMatch();
  Hold(FruitType::Doi, engine::Vec2(0, -3.5f));

  game().SetHummer();
  game().SetHummer();
  game().SetShake();
  // The second hammer and the shake leave no event and cost nothing: one hammer is gone, both
  // shakes remain.
  EXPECT_EQ(heard, (std::vector<std::string>{"locked", "hammer"}));
  EXPECT_EQ(wallet().ReturnHummers(), 1);
  EXPECT_EQ(wallet().ReturnShakes(), 2);
  EXPECT_EQ(runtime.prefs().GetInt("hummerKey", 0), 1);
  game().NoHummer();
  EXPECT_FALSE(game().hummerOn);

  heard.clear();
  game().SetShake();
  game().SetShake();
  game().SetHummer();
  EXPECT_EQ(heard, (std::vector<std::string>{"locked", "shake"}));
  EXPECT_EQ(wallet().ReturnShakes(), 1);
  EXPECT_EQ(wallet().ReturnHummers(), 1);
  EXPECT_TRUE(sdk->shows.empty());
}

TEST_F(RequestsTest, AfterAShakeANewOneIsRefusedForFourTenthsOfASecondOfRealTime) {
  SetStock("shakesKey", 2);
  StartMatch();
  game().SetShake();
  game().SetShakeOff();
  // The shake is over, but its flag stays up for the length of the pause, and that is what turns
  // the next press away.
  EXPECT_TRUE(game().shakeOn);
  engine::Time::SetTimeScale(0);
  // At 60 frames a second 0.4 seconds are 24 frames, so 21 is still inside the pause and the 4
  // after it end it at 25.
  Frames(21);
  game().SetShake();
  // One shake was paid for the first press; the refused one leaves the stock at 1.
  EXPECT_EQ(wallet().ReturnShakes(), 1);
  Frames(4);
  EXPECT_FALSE(game().shakeOn);
  game().SetShake();
  EXPECT_EQ(wallet().ReturnShakes(), 0);
  engine::Time::SetTimeScale(1);
}

TEST_F(RequestsTest, TheHammerNeedsAPieceInPlayAndNoBoosterWorksWhileTheMatchIsLost) {
  SetStock("shakesKey", 1);
  StartMatch();
  // Only the held piece in the dropper.
  game().SetHummer();
  EXPECT_FALSE(game().hummerOn);
  // No hammer stock was set, so this is the 1 a new player starts with, and the refused request
  // has not spent it.
  EXPECT_EQ(wallet().ReturnHummers(), 1);

  Hold(FruitType::Doi, engine::Vec2(0, -3.5f));
  Lose();
  game().SetHummer();
  game().SetShake();
  // With a piece now in play, the lost match is what stops both boosters, before any event or
  // payment.
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(wallet().ReturnShakes(), 1);
}

}  // namespace
}  // namespace game

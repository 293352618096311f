/*
 * Tests the wallet of coins, puzzle points and three booster stocks: what it holds, what it stores
 * in prefs and what its labels and buttons show. The constructor only registers the scene, so a
 * test first writes prefs or leaves out the task store and then calls Start, which loads the scene
 * and runs a frame. After that the tests call the wallet, or the gifts component that adds to the
 * same stocks. Balances change at once, while the labels for reward coins follow over later
 * frames, so some tests count frames.
 */
#include "game/economy/CollectablesManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boosters/FreeShakes.h"
#include "game/tasks/AchievementManager.h"
#include "tests/game/ScratchPrefs.h"

namespace game {
namespace {

// Sixty of these make a second; the frame counts in the tests are worked out from that.
constexpr float kFrame = 1.0f / 60.0f;

// A wallet with two coin labels, a puzzle label and the three booster buttons.
class WalletTest : public ::testing::Test {
 protected:
  WalletTest() {
    engine::Log::SetConsoleEnabled(false);
    runtime.SetPrefs(scratchPrefs.Open());
    // Only registered here. The function runs at Start and reads withTasks at that moment, so a
    // test can still change the flag beforehand.
    runtime.scenes().Register(1, "Wallet", [this](engine::Scene& s) {
      wallet = s.CreateObject("CollectablesManager")->AddComponent<CollectablesManager>();
      auto label = [&s](const std::string& name) { return s.CreateObject(name)->AddComponent<engine::Text>(); };
      // The sprites have no texture; their distinct names are what PictureOf compares.
      auto picture = [](const std::string& name) { return std::make_shared<engine::Sprite>(name, nullptr); };
      wallet->coinsTxt = {label("Coins"), label("StoreCoins")};
      wallet->puzzleTxt = {label("Puzzles")};
      wallet->shakesText = label("ShakeCount");
      wallet->revivesText = label("ReviveCount");
      wallet->hummersText = label("HummerCount");
      wallet->shakeImage = s.CreateObject("ShakeButton")->AddComponent<engine::Image>();
      wallet->reviveImage = s.CreateObject("ReviveButton")->AddComponent<engine::Image>();
      wallet->hummerImage = s.CreateObject("HummerButton")->AddComponent<engine::Image>();
      wallet->shakeAvailable = picture("shake");
      wallet->shakeNotAvailable = picture("shake off");
      wallet->reviveAvailable = picture("revive");
      wallet->reviveNotAvailable = picture("revive off");
      wallet->hummerAvailable = picture("hummer");
      wallet->hummerNotAvailable = picture("hummer off");
      gifts = s.CreateObject("FreeShakes")->AddComponent<FreeShakes>();
      if (withTasks) {
        auto* store = s.CreateObject("Tasks")->AddComponent<AchievementManager>();
        // The goal is far above the 5 coins whose exact progress is checked, and far below the
        // largest int, which must complete the task.
        store->achievements.push_back({.achievementName = "Collector", .currency = "coins", .goal = 1000});
      }
    });
  }
  // Members are destroyed only after this body, so the scene's objects go while the runtime and
  // the prefs still exist.
  ~WalletTest() override {
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  void Start() {
    runtime.scenes().LoadScene(1);
    // One frame lets the components start and fill the labels before a test reads them.
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.RunFrame(kFrame);
  }
  // Joins both labels, so that a single comparison also catches one that lags behind the other.
  std::string CoinLabels() const { return wallet->coinsTxt[0]->text + "/" + wallet->coinsTxt[1]->text; }
  std::string PictureOf(const engine::Image* image) const { return image->sprite ? image->sprite->name() : "none"; }
  engine::PrefsStore& prefs() { return runtime.prefs(); }

  // Declared before the runtime, so the store is still there while the runtime is destroyed.
  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  CollectablesManager* wallet = nullptr;
  FreeShakes* gifts = nullptr;
  bool withTasks = true;
};

TEST_F(WalletTest, AFirstStartShowsTheStartingWallet) {
  Start();
  EXPECT_EQ(CoinLabels(), "200/200");
  EXPECT_EQ(wallet->puzzleTxt[0]->text, "300");
  EXPECT_EQ(wallet->ReturnCoinsCollected(), 200);
  EXPECT_EQ(PictureOf(wallet->hummerImage), "hummer");
  // A first start gives one hammer but no shakes or revives, so both looks of a button appear in
  // this test.
  EXPECT_EQ(wallet->hummersText->text, "1");
  EXPECT_TRUE(wallet->hummersText->gameObject()->activeSelf());
  EXPECT_EQ(PictureOf(wallet->shakeImage), "shake off");
  EXPECT_EQ(PictureOf(wallet->reviveImage), "revive off");
  // A stock of zero hides the number as well as switching the picture.
  EXPECT_FALSE(wallet->shakesText->gameObject()->activeSelf());
  EXPECT_FALSE(wallet->revivesText->gameObject()->activeSelf());
  EXPECT_EQ(wallet->ReturnShakes() + wallet->ReturnRevives(), 0);
}

TEST_F(WalletTest, StoredValuesAreLoaded) {
  prefs().SetInt("Coins", 35);
  // The total ever collected is stored apart from the balance, so 900 next to a balance of 35 is a
  // valid state.
  prefs().SetInt("CoinsCollected", 900);
  prefs().SetInt("PuzzleKey", 12);
  prefs().SetInt("shakesKey", 4);
  prefs().SetInt("reviveKey", 2);
  // A stored 0 must win over the starting hammer, so it may not be taken for a missing key.
  prefs().SetInt("hummerKey", 0);
  Start();
  EXPECT_EQ(CoinLabels(), "35/35");
  EXPECT_EQ(wallet->ReturnCoinsCollected(), 900);
  EXPECT_EQ(wallet->puzzleTxt[0]->text, "12");
  EXPECT_EQ(wallet->shakesText->text, "4");
  EXPECT_EQ(PictureOf(wallet->reviveImage), "revive");
  EXPECT_EQ(PictureOf(wallet->hummerImage), "hummer off");
}

TEST_F(WalletTest, RewardCoinsCountUpOnRealTimeWhileMergeCoinsShowAtOnce) {
  Start();
  // Merge coins: at once, counted as this scene's and towards the coins task.
  wallet->AddCoinsIAP(5);
  EXPECT_EQ(CoinLabels(), "205/205");
  EXPECT_EQ(wallet->ReturnCurrentCoins(), 5);
  EXPECT_EQ(AchievementManager::instance->achievements[0].currentProgress, 5);

  // Reward coins: the labels wait 0.7 s, then count up over 0.5 s, also with the clock frozen.
  engine::Time::SetTimeScale(0);
  wallet->AddCoins(100);
  EXPECT_EQ(wallet->ReturnCoins(), 305);
  // Memory and prefs move ahead of the labels: 205 + 100 = 305 is stored before the count-up has
  // begun.
  EXPECT_EQ(prefs().GetInt("Coins", 0), 305);
  // Reward coins count neither as this scene's nor towards the task, so both stay at the 5 from
  // the merge.
  EXPECT_EQ(wallet->ReturnCurrentCoins(), 5);
  EXPECT_EQ(AchievementManager::instance->achievements[0].currentProgress, 5);
  // 40 frames are 0.67 s, just inside the wait of 0.7 s.
  Frames(40);
  EXPECT_EQ(CoinLabels(), "205/205");
  // 55 frames are 0.92 s, about 0.22 s into the count of 0.5 s, so the shown number lies strictly
  // between the two balances.
  Frames(15);
  int midway = wallet->displayCoins;
  EXPECT_GT(midway, 205);
  EXPECT_LT(midway, 305);
  EXPECT_EQ(wallet->coinsTxt[1]->text, std::to_string(midway));
  // 75 frames are 1.25 s, past the end of the count at 1.2 s.
  Frames(20);
  EXPECT_EQ(CoinLabels(), "305/305");
  // The time scale is static and would otherwise stay at 0 for the tests that run after this one.
  engine::Time::SetTimeScale(1);

  EXPECT_EQ(wallet->ReturnCoinsCollected(), 305);
  EXPECT_EQ(prefs().GetInt("CoinsCollected", 0), 305);
}

TEST_F(WalletTest, SpendingNeverLowersTheCoinsEverCollected) {
  Start();
  wallet->RemoveCoins(150);
  EXPECT_EQ(CoinLabels(), "50/50");
  EXPECT_EQ(prefs().GetInt("Coins", 0), 50);
  EXPECT_EQ(prefs().GetInt("CoinsCollected", 0), 200);
  wallet->AddPuzzles(30);
  // The sign of the amount is ignored: 330 - 10 = 320, where subtracting -10 would give 340.
  wallet->RemovePuzzles(-10);
  EXPECT_EQ(wallet->puzzleTxt[0]->text, "320");
  EXPECT_EQ(prefs().GetInt("PuzzleKey", 0), 320);
}

TEST_F(WalletTest, MergeCoinsWithoutATaskStoreStillReachTheWallet) {
  // Has to come before Start, which decides whether the scene gets an AchievementManager.
  withTasks = false;
  Start();
  wallet->AddCoinsIAP(10);
  EXPECT_EQ(prefs().GetInt("Coins", 0), 210);
  EXPECT_EQ(prefs().GetInt("CoinsCollected", 0), 210);
}

TEST_F(WalletTest, BoosterStocksAreStoredTogetherAndShownOnTheButtons) {
  Start();
  wallet->RemoveShakes();  // nothing in the wallet stops this: the match core checks first
  EXPECT_EQ(wallet->ReturnShakes(), -1);
  // A negative stock looks the same as an empty one.
  EXPECT_EQ(PictureOf(wallet->shakeImage), "shake off");
  EXPECT_EQ(prefs().GetInt("shakesKey", 0), -1);

  // Adds to all three stocks, hammers included: -1 + 2 = 1 shake, 0 + 2 = 2 revives and 1 + 2 = 3
  // hammers. The negative stock is made up first.
  gifts->AddShakesRevives(2);
  EXPECT_EQ(wallet->ReturnShakes(), 1);
  EXPECT_EQ(wallet->ReturnRevives(), 2);
  EXPECT_EQ(wallet->ReturnHummers(), 3);
  EXPECT_EQ(prefs().GetInt("shakesKey", 0), 1);
  EXPECT_EQ(prefs().GetInt("reviveKey", 0), 2);
  EXPECT_EQ(prefs().GetInt("hummerKey", 0), 3);
  EXPECT_EQ(PictureOf(wallet->shakeImage), "shake");
  EXPECT_EQ(wallet->revivesText->text, "2");
  EXPECT_TRUE(wallet->revivesText->gameObject()->activeSelf());

  wallet->RemoveRevives();
  wallet->RemoveRevives();
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs().GetInt("reviveKey", -1), 0);
  EXPECT_EQ(PictureOf(wallet->reviveImage), "revive off");
  EXPECT_FALSE(wallet->revivesText->gameObject()->activeSelf());
  gifts->AddRevives(1);
  gifts->AddShakes(3);
  EXPECT_EQ(prefs().GetInt("reviveKey", 0), 1);
  EXPECT_EQ(prefs().GetInt("shakesKey", 0), 4);
}

TEST_F(WalletTest, CountersStopAtTheLargestValueInsteadOfWrappingToNegative) {
  constexpr int kMax = std::numeric_limits<int>::max();
  for (const char* key : {"Coins", "CoinsCollected", "PuzzleKey", "shakesKey", "reviveKey", "hummerKey"})
    prefs().SetInt(key, kMax - 1);
  Start();
  // Brings the coins to the limit and leaves 5 in both the scene's count and the task. From 0, the
  // largest amount added below would just fit, and these two counters would not be tried beyond
  // their range.
  wallet->AddCoinsIAP(5);
  // Each row has a name for the failure message, the call to make and the prefs keys that must
  // then hold the largest value.
  const struct {
    const char* gain;
    std::function<void()> add;
    std::vector<const char*> keys;
  } gains[] = {
      {"merge coins", [&] { wallet->AddCoinsIAP(kMax); }, {"Coins", "CoinsCollected"}},
      {"reward coins", [&] { wallet->AddCoins(100); }, {"Coins", "CoinsCollected"}},
      {"puzzle points", [&] { wallet->AddPuzzles(100); }, {"PuzzleKey"}},
      {"shakes", [&] { gifts->AddShakes(3); }, {"shakesKey"}},
      {"revives", [&] { gifts->AddRevives(3); }, {"reviveKey"}},
      {"hammers", [&] { wallet->AddHummers(3); }, {"hummerKey"}},
  };
  for (const auto& g : gains) {
    // The booster and puzzle stocks start one below the limit, so even adding 3 would pass it.
    g.add();
    for (const char* key : g.keys) EXPECT_EQ(prefs().GetInt(key), kMax) << g.gain << ": " << key;
  }
  EXPECT_EQ(wallet->ReturnCurrentCoins(), kMax);
  // The reward count-up ends on the largest value too.
  Frames(80);
  // 80 frames are 1.33 s, longer than the wait and the count together, so the labels have reached
  // their final value.
  EXPECT_EQ(CoinLabels(), std::to_string(kMax) + "/" + std::to_string(kMax));
  // The coins task had 5 and got the largest amount: it is complete, not negative.
  const AchievementManager::Achievement& task = AchievementManager::instance->achievements[0];
  EXPECT_TRUE(task.isCompleted);
  // Progress is held at the goal of 1000, however large the amount added.
  EXPECT_EQ(task.currentProgress, task.goal);
}

}  // namespace
}  // namespace game

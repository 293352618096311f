// The game as a newcomer plays it, through the app binary: the loader, the menu, a match lost
// and revived, play again; the buttons pressed by name as a finger would.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/AppRunner.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testing_app::AppRun;
using testing_app::ProjectDir;

class ShellScenarioTest : public ::testing::Test {
 protected:
  ShellScenarioTest() : dir_(testing_app::TestFolder("mergedrop_shell_")) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ShellScenarioTest() override { fs::remove_all(dir_); }

  AppRun App(const std::string& arguments) { return testing_app::RunApp(arguments); }
  AppRun Script(const std::string& text) {
    fs::path path = dir_ / "script.txt";
    std::ofstream(path) << text;
    return App("--headless --seed 5 --script " + path.string() + " --prefs " + Prefs() + " --trace " + Trace());
  }
  AppRun ScriptFile(const std::string& name) {
    return App("--headless --seed 5 --script " + (ProjectDir() / "tests/scenarios" / name).string() + " --prefs " +
               Prefs() + " --trace " + Trace());
  }
  void SetPref(const std::string& key, int value) {
    ASSERT_EQ(App("prefs set " + key + " " + std::to_string(value) + " --type int --prefs " + Prefs()).exitCode, 0);
  }
  json StoredKeys() { return json::parse(App("prefs dump --prefs " + Prefs()).standardOutput); }
  std::vector<json> Trace(const std::string& kind, const std::string& name) {
    std::vector<json> out;
    std::ifstream in(Trace());
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line);
      if (j["kind"] == kind && (name.empty() || j.value("name", "") == name)) out.push_back(j);
    }
    return out;
  }
  std::vector<std::string> States() {
    std::vector<std::string> states;
    for (const json& e : Trace("event", "GameManager.onGameStateChanged")) states.push_back(e["args"][0]);
    return states;
  }
  std::string Prefs() const { return (dir_ / "prefs.db").string(); }
  std::string Trace() const { return (dir_ / "trace.jsonl").string(); }

  fs::path dir_;
};

TEST_F(ShellScenarioTest, AClickReachesOnlyAButtonAFingerCouldPress) {
  AppRun run = Script("wait 0.2\nclick PrivacyButton\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.output.find("click PrivacyButton: the button is covered by LoadingPanel"), std::string::npos) << run.output;

  // While the menu fades out the touch blocker lies over it; then it is gone.
  run = Script("wait 1\nclick PlayButton\nclick SettingsButton\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.output.find("click SettingsButton: the button is covered by StopTouch"), std::string::npos) << run.output;
  run = Script("wait 1\nclick PlayButton\nwait 0.5\nclick SettingsButton\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.output.find("click SettingsButton: the button is hidden"), std::string::npos) << run.output;
  EXPECT_EQ(States(), (std::vector<std::string>{"Menu", "Game"}));

  run = Script("wait 1\nclick Playbutton\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.output.find("click Playbutton: there is no button of that name"), std::string::npos) << run.output;

  run = Script("click\n");
  EXPECT_EQ(run.exitCode, 2);
}

TEST_F(ShellScenarioTest, TheMenuLeadsToEveryPanelAndBack) {
  AppRun run = Script(
      "wait 1\nclick ModesButton\nwait 0.2\nclick ModesBackButton\nwait 0.6\n"
      "click StoreButton\nwait 0.2\nclick StoreBackButton\nwait 0.6\nclick PlayButton\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(States(), (std::vector<std::string>{"Menu", "Game"}));
  std::vector<json> scenes = Trace("scene", "");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["index"], 0);
  EXPECT_EQ(scenes[1]["name"], "WobbinsScene");
}

TEST_F(ShellScenarioTest, ANewcomerPlaysLosesRevivesFromStockLosesAgainAndPlaysAgain) {
  SetPref("reviveKey", 1);
  AppRun run = ScriptFile("first_match.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  EXPECT_EQ(States(), (std::vector<std::string>{"Menu", "Game", "Gameover", "Revive", "Gameover", "Menu", "Game"}));
  std::vector<json> scenes = Trace("scene", "");
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[0]["name"], "Loader");
  EXPECT_EQ(scenes[1]["name"], "WobbinsScene");
  EXPECT_EQ(scenes[2]["name"], "WobbinsScene");
  // The revive merged the equal pieces in play at once.
  EXPECT_FALSE(Trace("event", "GameManager.OnFruitPairFound").empty());

  json keys = StoredKeys();
  EXPECT_EQ(keys["reviveKey"], 0);
  EXPECT_GT(keys["bestScoreKey"].get<int>(), 0);
  EXPECT_EQ(keys["FirstPlay"], 0);
  EXPECT_EQ(keys["PlayFirst"], 1);
  EXPECT_EQ(keys["Modes"], 7);
  EXPECT_EQ(keys["is3dKey"], 0);

  // A start for each match, and a fail each time the failure panel opened.
  std::vector<std::string> analytics;
  std::ifstream in(dir_ / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    json event = json::parse(line);
    analytics.push_back(event["event"] == "progression" ? event["status"] : event["event"]);
  }
  EXPECT_EQ(analytics, (std::vector<std::string>{"session_start", "start", "fail", "fail", "start"}));
}

// A match with no shake in stock: the shake button shows the rewarded ad, whose page counts
// down five seconds (300 frames) before its close button comes. Taps are in screenshot pixels
// of the headless 1080 x 1920 screen: the close button's place at the top right, the card, and
// the page below it.
const std::string kAdShown =
    "wait 1\nclick PlayButton\nwait 1\nclick ShakeButton\nframes 2\n"
    "tap 972 108\nframes 300\nwait 3\ntap 540 960\ntap 540 1700\n";

// The reward comes when the player closes the page after the countdown, in the very frame the
// page goes and the game clock runs again, so the shake the player paid for happens in view.
TEST_F(ShellScenarioTest, TheAdPageTakesEveryTapAndRewardsOnlyWhenClosedAfterTheCountdown) {
  struct Case {
    const char* name;
    std::string after;
    size_t closes;
  };
  const Case cases[] = {
      {"left alone", "frames 60\n", 0},
      {"tapped", "tap 972 108\nframes 1\n", 1},
      {"clicked by name", "click AdCloseButton\nframes 1\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Prefs());
    AppRun run = Script(kAdShown + c.after);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Trace("event", "FruitManager.onDrop").empty()) << "a tap on the page reached the game";
    // The card is the ad itself: a tap on it is a click on the ad.
    EXPECT_EQ(Trace("event", "RewardedAds.onClicked").size(), 1u);
    std::vector<json> rewards = Trace("event", "AdsManagerMax.onRewardedAd");
    std::vector<json> closes = Trace("event", "AdsManagerMax.onRewardedAdClosed");
    std::vector<json> shakes = Trace("event", "GameManager.onShake");
    ASSERT_EQ(rewards.size(), c.closes);
    ASSERT_EQ(closes.size(), c.closes);
    ASSERT_EQ(shakes.size(), c.closes);
    if (!closes.empty()) {
      EXPECT_EQ(closes[0]["frame"], rewards[0]["frame"]);
      EXPECT_EQ(shakes[0]["frame"], rewards[0]["frame"]);
    }
  }

  AppRun early = Script("wait 1\nclick PlayButton\nwait 1\nclick ShakeButton\nframes 2\nclick AdCloseButton\n");
  EXPECT_EQ(early.exitCode, 3);
  EXPECT_NE(early.output.find("click AdCloseButton: the button is hidden"), std::string::npos) << early.output;
}

TEST_F(ShellScenarioTest, PlayAgainAskedForBehindTheAdPageWaitsForItsClose) {
  // The page holds the game clock frozen, so the cover fade of the reload waits with the rest of
  // the game; the fresh scene comes once the player has closed the page.
  AppRun run = Script(kAdShown + "invoke UIManager.NextButtonCallback\nframes 400\nclick AdCloseButton\nframes 30\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<json> scenes = Trace("scene", "WobbinsScene");
  std::vector<json> closes = Trace("event", "AdsManagerMax.onRewardedAdClosed");
  ASSERT_EQ(scenes.size(), 2u);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_GT(scenes[1]["frame"], closes[0]["frame"]);
}

// The bot's one-line summary, as numbers by name; empty when the output has none.
std::map<std::string, double> Summary(const std::string& output) {
  size_t at = output.find("score=");
  int score = 0, merges = 0, largest = 0, mode = 0;
  long long frames = 0;
  double time = 0;
  if (at == std::string::npos ||
      std::sscanf(output.c_str() + at, "score=%d merges=%d largest=%d frames=%lld time=%lf mode=%d", &score, &merges,
                  &largest, &frames, &time, &mode) != 6)
    return {};
  return {{"score", score}, {"merges", merges}, {"largest", largest},
          {"frames", static_cast<double>(frames)}, {"time", time}, {"mode", mode}};
}

TEST_F(ShellScenarioTest, TheBotPlaysAMatchToItsEndInA2DAndA3DModeAndSaysHowItWent) {
  for (int mode : {7, 2}) {
    fs::remove(Prefs());
    AppRun run = App("--headless --bot --seed 4 --mode " + std::to_string(mode) + " --prefs " + Prefs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::map<std::string, double> summary = Summary(run.standardOutput);
    ASSERT_FALSE(summary.empty()) << run.output;
    EXPECT_EQ(summary["mode"], mode);
    EXPECT_GT(summary["merges"], 10);
    EXPECT_GT(summary["score"], summary["merges"]);
    EXPECT_GE(summary["largest"], 5);
    // Lost only after the container has filled up.
    EXPECT_GT(summary["time"], 20);
    EXPECT_NEAR(summary["frames"] / 60.0, summary["time"], 1.0);
    EXPECT_EQ(StoredKeys()["bestScoreKey"], summary["score"]);
  }
}

TEST_F(ShellScenarioTest, TheBotRevivesWhileItHasRevivesAndASeedRepeatsItsMatch) {
  SetPref("reviveKey", 2);
  AppRun first = App("--headless --bot --seed 6 --prefs " + Prefs() + " --trace " + Trace());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(States(), (std::vector<std::string>{"Menu", "Game", "Gameover", "Revive", "Gameover", "Revive", "Gameover"}));
  EXPECT_EQ(StoredKeys()["reviveKey"], 0);

  SetPref("reviveKey", 2);
  AppRun again = App("--headless --bot --seed 6 --prefs " + Prefs());
  EXPECT_EQ(Summary(again.standardOutput), Summary(first.standardOutput));
}

TEST_F(ShellScenarioTest, TheBotSaysWhyItCannotPlay) {
  EXPECT_EQ(App("--headless --bot --frames 10").exitCode, 2);
  EXPECT_EQ(App("--headless --mode 3 --frames 10").exitCode, 2);
  AppRun run = App("--headless --bot --mode 99 --prefs " + Prefs());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("there is no mode 99 (the modes are 0 to 15)"), std::string::npos) << run.output;
}

TEST_F(ShellScenarioTest, TheBotCannotChooseTheCustomModeWithoutASet) {
  AppRun run = App("--headless --bot --mode 15 --seed 3 --prefs " + Prefs());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("the button of mode 15 did not choose it (the custom mode needs a set: My set)"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.standardOutput, "");
}

}  // namespace

// The game through the app binary: scenario scripts, their traces, and exit codes.
#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/AppRunner.h"
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/GameTypes.h"
#include "game/economy/ScoreManager.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testing_app::AppRun;
using testing_app::ProjectDir;

// Each test works in a folder of its own, emptied before and after, which holds the script, the
// store and the trace. The app runs through RunApp, so tests see it only by its exit code, its
// output and these files.
class GameScenarioTest : public ::testing::Test {
 protected:
  GameScenarioTest() : dir_(testing_app::TestFolder("mergedrop_scenario_")) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~GameScenarioTest() override { fs::remove_all(dir_); }

  AppRun App(const std::string& arguments, const std::string& environment = "") {
    return testing_app::RunApp(arguments, environment);
  }
  // Runs a script headless with a fresh store.
  AppRun Script(const std::string& script) {
    // The store file stays between calls within one test. A later run continues from what an
    // earlier one saved, and a test that needs a clean start the second time must remove the file
    // first.
    return App("--headless --seed 3 --script " + script + " --prefs " + Prefs() + " --trace " + Trace());
  }
  std::vector<json> TraceLines() {
    std::vector<json> lines;
    std::ifstream in(Trace());
    // A line that is not valid JSON throws and fails the test, while a missing trace gives an
    // empty list. Tests that expect no events therefore check the exit code first.
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  // Keeps the order of the trace, which lets tests address events by index, such as states[2] for
  // the third state change.
  std::vector<json> Events(const std::string& name) {
    std::vector<json> out;
    for (json& line : TraceLines())
      if (line["kind"] == "event" && line["name"] == name) out.push_back(line);
    return out;
  }
  std::string WriteScript(const std::string& text) {
    fs::path path = dir_ / "script.txt";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the app is given the path.
    std::ofstream(path) << text;
    return path.string();
  }
  std::string Prefs() const { return (dir_ / "prefs.db").string(); }
  std::string Trace() const { return (dir_ / "trace.jsonl").string(); }

  fs::path dir_;
};

TEST_F(GameScenarioTest, FortyDropsFillTheContainerWithMergesOfSeveralSizes) {
  AppRun run = Script((ProjectDir() / "tests/scenarios/forty_drops.txt").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;

  std::vector<json> states = Events("GameManager.onGameStateChanged");
  // Exactly Menu and Game: a third entry would mean that the forty drops had lost the match.
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["args"][0], "Menu");
  EXPECT_EQ(states[1]["args"][0], "Game");
  EXPECT_EQ(Events("FruitManager.onDrop").size(), 40u);

  std::vector<json> merges = Events("MergeManager.onMergeProcessed");
  std::set<std::string> sizes;
  std::map<long long, int> perFrame;
  for (const json& m : merges) {
    sizes.insert(m["args"][0].get<std::string>());
    // Counts merges by frame number, so that the loop below can require that no frame processed
    // more than one.
    ++perFrame[m["frame"].get<long long>()];
    // Every merge happens inside the container.
    float x = m["args"][1][0], y = m["args"][1][1];
    EXPECT_LT(std::abs(x), 2.4f);
    EXPECT_GT(y, -4.5f);
  }
  EXPECT_GE(sizes.size(), 4u) << merges.size() << " merges";
  for (auto& [frame, count] : perFrame) EXPECT_EQ(count, 1) << "frame " << frame;
  // Each merge is reported by the pair and then announced twice.
  EXPECT_EQ(Events("MergeManager.onMergeProcessedRotation").size(), merges.size());
}

TEST_F(GameScenarioTest, ADropBeforeThePlayButtonFailsTheScript) {
  AppRun run = Script(WriteScript("wait 0.2\ndrop 1\n"));
  // A script that fails while it runs ends with 3. One that is rejected before it starts ends with
  // 2, as the tests with wrong actions and content show.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.output.find("drop 1: the dropper takes no input (match state Menu)"), std::string::npos) << run.output;
}

TEST_F(GameScenarioTest, InvokeReachesTheActionsByNameAndRejectsUnknownOnes) {
  AppRun run = Script(WriteScript("wait 0.2\ninvoke GameManager.SetGameState\ninvoke GameManager.SetGameoverState\n"
                               "invoke ModesManager.SelectMode 3\nwait 0.1\n"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<json> states = Events("GameManager.onGameStateChanged");
  // Menu comes from the start of the app and the other two from the invoked setters, which act
  // without a played match.
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[2]["args"][0], "Gameover");
  EXPECT_EQ(Events("ModesManager.onModeChange").size(), 1u);

  // Checked with the rest of the script, before anything runs.
  run = Script(WriteScript("wait 0.1\ninvoke GameManager.Fly\n"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("line 2: 'invoke': unknown action 'GameManager.Fly'"), std::string::npos) << run.output;
  // Here the action is known but its argument doesn't parse, so the message must name the argument
  // by position and value as well as the script line.
  run = Script(WriteScript("wait 0.1\ninvoke ModesManager.SelectMode three\n"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("line 2: 'invoke': ModesManager.SelectMode: argument 1 'three' is not a whole number"),
            std::string::npos)
      << run.output;
}

TEST_F(GameScenarioTest, WrongContentStopsTheAppWithExitCodeTwoAndSaysWhere) {
  fs::path content = dir_ / "content";
  fs::copy(ProjectDir() / "content", content, fs::copy_options::recursive);
  // 1e400 is well-formed JSON but beyond the range of a double, which ends near 1.8e308. The
  // failure therefore comes from reading the number, not from the syntax.
  std::ofstream(content / "scene.json") << R"({"physics": {"gravity": 1e400, "fixedDeltaTime": 0.02}})";
  AppRun run = App("--headless --frames 1 --prefs " + Prefs(), "MERGEDROP_CONTENT_DIR=" + content.string());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find((content / "scene.json").string() + ": /physics/gravity: a number too large to read"),
            std::string::npos)
      << run.output;
}

TEST_F(GameScenarioTest, AMatchLostByStackingIsRevivedFromStockLostAgainAndRevivedByAnAd) {
  // Puts one revive in stock before the match. The script runs on the same store, and the
  // reviveKey of 0 at the end shows that the stock was used.
  ASSERT_EQ(App("prefs set reviveKey 1 --type int --prefs " + Prefs()).exitCode, 0);
  AppRun run = Script((ProjectDir() / "tests/scenarios/revive_from_stock.txt").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;

  std::vector<json> states = Events("GameManager.onGameStateChanged");
  std::vector<std::string> names;
  for (const json& s : states) names.push_back(s["args"][0]);
  ASSERT_EQ(names, (std::vector<std::string>{"Menu", "Game", "Gameover", "Revive", "Gameover", "Revive"}));
  // The stored revive merged the equal pieces in the frame it was granted.
  std::vector<json> pairs = Events("GameManager.OnFruitPairFound");
  ASSERT_FALSE(pairs.empty());
  // states[3] is the first Revive. Equal frame numbers prove that pairing starts with the grant
  // and not some frames later.
  EXPECT_EQ(pairs.front()["frame"], states[3]["frame"]);
  // The ad closed early granted nothing; the watched one granted the second revive.
  std::vector<json> closes = Events("AdsManagerMax.onRewardedAdClosed");
  std::vector<json> rewards = Events("AdsManagerMax.onRewardedAd");
  ASSERT_EQ(closes.size(), 2u);
  ASSERT_EQ(rewards.size(), 1u);
  // The first close came without a reward, so the only reward must be later than it, and it must
  // share its frame with the second Revive in states[5].
  EXPECT_GT(rewards[0]["frame"], closes[0]["frame"]);
  EXPECT_EQ(rewards[0]["frame"], states[5]["frame"]);

  // The best score is the score of the second loss: every merge before it, from the table.
  int score = 0;
  for (const json& merge : Events("MergeManager.onMergeProcessed")) {
    // Merges after the second loss, such as those the last revive sets off, don't count towards
    // the best score. Those in the very frame of the loss still do. Stopping here relies on the
    // trace being in frame order.
    if (merge["frame"] > states[4]["frame"]) break;
    // The trace holds the size by name, so each name is matched against ToString of every type to
    // find the points.
    for (int size = 0; size < game::kFruitTypeCount; ++size)
      if (merge["args"][0] == game::ToString(static_cast<game::FruitType>(size)))
        score += game::ScoreManager::PointsFor(static_cast<game::FruitType>(size));
  }
  AppRun dump = App("prefs dump --prefs " + Prefs());
  ASSERT_EQ(dump.exitCode, 0) << dump.output;
  json stored = json::parse(dump.standardOutput);
  // Rules out a match between two zeros in the comparisons below.
  EXPECT_GT(score, 0);
  EXPECT_EQ(stored["bestScoreKey"], score);
  EXPECT_EQ(stored["newBestScoreKey"], score);
  EXPECT_EQ(stored["reviveKey"], 0);
  EXPECT_EQ(stored["shakesKey"], 0);
  EXPECT_EQ(stored["hummerKey"], 1);
}

}  // namespace


TEST_F(GameScenarioTest, AScriptBuildsACustomSetThatTheCustomModeAndTheBotThenPlay) {
  AppRun run = Script((ProjectDir() / "tests/scenarios/custom_set.txt").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("custom set is not complete"), std::string::npos) << run.output;
  EXPECT_EQ(Events("FruitManager.onDrop").size(), 30u);
  EXPECT_FALSE(Events("MergeManager.onMergeProcessed").empty());

  // The choices are stored by their place in the catalogue; slot 11 took slot 0's character.
  const std::pair<const char*, const char*> stored[] = {
      {"SelectedWobbinIndex_0", "0"}, {"SelectedWobbinIndex_3", "13"}, {"SelectedWobbinIndex_11", "0"},
      {"SelectedWobbinIndex_12", "42"}, {"Modes", "15"}, {"isCustomKey", "1"}};
  for (const auto& [key, value] : stored) {
    AppRun get = App(std::string("prefs get ") + key + " --prefs " + Prefs());
    // The command prints the bare value and a line break, so the comparison is on text and would
    // also catch extra output.
    EXPECT_EQ(get.standardOutput, std::string(value) + "\n") << key;
  }

  // The stored set is built again at the next start, where the bot plays it to the end.
  AppRun bot = App("--headless --bot --seed 5 --mode 15 --prefs " + Prefs());
  ASSERT_EQ(bot.exitCode, 0) << bot.output;
  EXPECT_NE(bot.standardOutput.find("mode=15"), std::string::npos) << bot.standardOutput;
  // If the set had not been restored from the store, the bot's run could not count as playing it,
  // so the absence of the message is checked again here.
  EXPECT_EQ(bot.output.find("custom set is not complete"), std::string::npos) << bot.output;
}

TEST_F(GameScenarioTest, APlayerEarnsCoinsBuysAndWatchesAdsForCharactersOnTheCustomPanelAndPlaysTheSet) {
  AppRun run = Script((ProjectDir() / "tests/scenarios/custom_picker.txt").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("custom set is not complete"), std::string::npos) << run.output;
  auto stored = [this](const std::string& key) {
    AppRun get = App("prefs get " + key + " --prefs " + Prefs());
    return std::stoi(get.standardOutput);
  };
  // The match paid coins; Jelly took 150 of them.
  EXPECT_GT(stored("CoinsCollected"), 200);
  // CoinsCollected keeps the total ever earned while Coins is what is left to spend. With 230
  // collected, for example, 80 must remain after the purchase of 150.
  EXPECT_EQ(stored("Coins"), stored("CoinsCollected") - 150);
  const std::pair<const char*, int> keys[] = {
      {"Wobbin_2_1_Unlocked", 1}, {"Wobbin_5_1_Unlocked", 1}, {"Wobbin_5_1_AdViewed", 3}, {"SelectedWobbinIndex_2", 8},
      {"SelectedWobbinIndex_5", 19}, {"SelectedWobbinIndex_0", 0}, {"SelectedWobbinIndex_12", 0}, {"Modes", 15},
      {"isCustomKey", 1}, {"TutCustom", 3}};
  for (const auto& [key, value] : keys) EXPECT_EQ(stored(key), value) << key;
  // The custom match: its eight drops come after the mode was picked.
  std::vector<json> lines = TraceLines();
  // Searching from the end finds the last mode change. Counting from the end up to that point
  // takes in only the lines after it, so drops of the earlier match stay out.
  auto picked = std::find_if(lines.rbegin(), lines.rend(), [](const json& l) {
    return l["kind"] == "event" && l["name"] == "ModesManager.onModeChange";
  });
  // Without a mode change the count below would run over the whole trace, so the test stops here.
  ASSERT_NE(picked, lines.rend());
  EXPECT_EQ(std::count_if(lines.rbegin(), picked, [](const json& l) {
              return l["kind"] == "event" && l["name"] == "FruitManager.onDrop";
            }),
            8);
}

// The script runs twice: up to its midnight marker, and whole.
TEST_F(GameScenarioTest, ATaskClaimedFromThePanelStartsOverAtMidnightWithTheDaysBest) {
  std::ifstream in(ProjectDir() / "tests/scenarios/daily_tasks.txt");
  // Reads the file unchanged, with its spaces and line breaks, which the script's line-based
  // format needs.
  std::string text((std::istreambuf_iterator<char>(in)), {});
  size_t midnight = text.find("# --- midnight ---");
  ASSERT_NE(midnight, std::string::npos);
  // Uses EXPECT because the ASSERT macros return without a value and can't be used in a lambda
  // that returns one.
  auto stored = [&] {
    AppRun dump = App("prefs dump --prefs " + Prefs());
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    return json::parse(dump.standardOutput);
  };

  // The marker itself is left out, so this run ends just before the day changes and shows the
  // state that midnight has to reset.
  AppRun evening = Script(WriteScript(text.substr(0, midnight)));
  ASSERT_EQ(evening.exitCode, 0) << evening.output;
  json before = stored();
  EXPECT_EQ(before["Ready, set, go_isCollected"], 1);
  // The best must be above 0, or the reset of newBestScoreKey to 0 after midnight would prove
  // nothing.
  ASSERT_GT(before["bestScoreKey"].get<int>(), 0);
  EXPECT_EQ(before["newBestScoreKey"], before["bestScoreKey"]);
  EXPECT_TRUE(Events("WeeklyTimer.OnTimerComplete").empty());

  // The second run repeats the evening from the start, so it needs an empty store like the first.
  // Script() passes the same seed to both, which is why their best scores and coins can be
  // compared.
  fs::remove(Prefs());
  AppRun night = Script(WriteScript(text));
  ASSERT_EQ(night.exitCode, 0) << night.output;
  json after = stored();
  EXPECT_EQ(after["Ready, set, go_isCollected"], 0);
  EXPECT_EQ(after["Ready, set, go_progress"], 0);
  // Only the day's best goes back to 0; the overall best must still equal that of the evening run.
  EXPECT_EQ(after["newBestScoreKey"], 0);
  EXPECT_EQ(after["bestScoreKey"], before["bestScoreKey"]);
  EXPECT_EQ(after["Coins"], before["Coins"]) << "a claimed reward stays paid";
  EXPECT_EQ(Events("WeeklyTimer.OnTimerComplete").size(), 1u);
}

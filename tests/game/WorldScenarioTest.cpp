// The build world through the app binary: the shipped scenario and the `hold` command's checks.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/AppRunner.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_app::AppRun;
using testing_app::ProjectDir;
using testing_app::RunApp;

// Runs the app binary against a temporary folder and judges it by what it leaves behind. A test
// stores its starting prefs with Set, runs a script, then reads exit code, output, prefs and
// trace. Set, Script and Stored share one prefs file, so a value stored before the run is seen by
// the app and its result can be dumped afterwards. The folder is emptied before and after each
// test, so no prefs or trace carry over.
class WorldScenarioTest : public ::testing::Test {
 protected:
  WorldScenarioTest() : dir_(testing_app::TestFolder("mergedrop_world_scenario_")) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~WorldScenarioTest() override { fs::remove_all(dir_); }

  void Set(const std::string& key, int value) {
    AppRun run = RunApp("prefs set " + key + " " + std::to_string(value) + " --type int --prefs " + Prefs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
  AppRun Script(const std::string& path) {
    return RunApp("--headless --seed 2 --script " + path + " --prefs " + Prefs() + " --trace " + Trace());
  }
  std::string WriteScript(const std::string& text) {
    fs::path path = dir_ / "script.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // app opens the path.
    std::ofstream(path) << text;
    return path.string();
  }
  json Stored() {
    // The error stream is dropped because json::parse throws on any text beside the JSON document.
    AppRun run = RunApp("prefs dump --prefs " + Prefs() + " 2>/dev/null");
    return json::parse(run.output);
  }
  std::vector<std::string> Scenes() {
    std::vector<std::string> names;
    std::ifstream in(Trace());
    for (std::string line; std::getline(in, line);)
      if (json j = json::parse(line); j["kind"] == "scene") names.push_back(j["name"]);
    return names;
  }
  std::string Prefs() const { return (dir_ / "prefs.db").string(); }
  std::string Trace() const { return (dir_ / "trace.jsonl").string(); }

  fs::path dir_;
};

TEST_F(WorldScenarioTest, TheScenarioBuildsTheWholeGardenStepsPastTheKitchenAndReturnsToTheGame) {
  Set("BuildFirst", 1);
  Set("PuzzleKey", 5000);
  AppRun run = Script((ProjectDir() / "tests/scenarios/build_world.txt").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> scenes = Scenes();
  // Guards the size() - 2 below, which would wrap round on a shorter list.
  ASSERT_GE(scenes.size(), 3u);
  EXPECT_EQ(scenes[scenes.size() - 2], "BuildWorld");
  EXPECT_EQ(scenes.back(), "WobbinsScene");

  json stored = Stored();
  for (int i = 0; i < 5; ++i) {
    std::string object = "Manager1Object" + std::to_string(i);
    EXPECT_EQ(stored[object + "Unlocked"], 1) << object;
    EXPECT_EQ(stored[object + "RevealPercentage"], 0.0) << object;
  }
  // The garden's five objects cost 150 + 300 + 450 + 700 + 1000.
  EXPECT_EQ(stored["PuzzleKey"], 5000 - 2600);
  // Indexes count from 0, so 1 is the kitchen, Manager2. Stepping on to Manager3 leaves it alone:
  // the stored index follows completions, not the area in view.
  EXPECT_EQ(stored["LastPrefabIndex"], 1);
  EXPECT_EQ(stored["areasCompletedKey"], 1);
  EXPECT_EQ(stored["Manager2ObjectActive"], 1);
  // Stepped to from the unfinished kitchen: locked.
  EXPECT_EQ(stored["Manager3ObjectActive"], 0);
}

TEST_F(WorldScenarioTest, HoldIsCheckedWithTheScriptAndFailsWhenNoFingerCanReachItsButton) {
  // Zero passes the argument's own check and is refused by the rule on SECONDS; -1, nan and 4000
  // already fail as argument 2. The nan case puts a valid line first, to show that the message
  // counts script lines.
  const std::pair<const char*, const char*> refused[] = {
      {"hold RevealButton 0\n", "line 1: 'hold': SECONDS must be above 0"},
      {"hold RevealButton -1\n", "line 1: argument 2 of 'hold'"},
      {"wait 0.1\nhold RevealButton nan\n", "line 2: argument 2 of 'hold'"},
      {"hold RevealButton 4000\n", "line 1: argument 2 of 'hold'"},
      {"hold RevealButton\n", "line 1: 'hold' takes 2 arguments"},
  };
  for (const auto& [script, says] : refused) {
    SCOPED_TRACE(script);
    AppRun run = Script(WriteScript(script));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(says), std::string::npos) << run.output;
  }
  // The game scene has no reveal button.
  AppRun run = Script(WriteScript("wait 0.5\nhold RevealButton 1\n"));
  // Exit code 3 marks a command that failed while the script ran, against 2 for a script refused
  // by its check.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.output.find("hold RevealButton: there is no button of that name"), std::string::npos) << run.output;
}

}  // namespace

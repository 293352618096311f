// A player of the earlier edition updates: the game, started as a player would, carries the
// progress over at its first start and never again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/game/AppRunner.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_app::AppRun;
using testing_app::ProjectDir;

// Runs the real program as separate processes that share nothing but the preferences database in
// `dir_`, so what carries over between two starts must have reached the disk.
class LegacyScenarioTest : public ::testing::Test {
 protected:
  LegacyScenarioTest() : dir_(testing_app::TestFolder("mergedrop_legacy_")) {
    // Leftovers of an interrupted run would make the first start look like a later one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~LegacyScenarioTest() override { fs::remove_all(dir_); }

  // Both starts are given the same earlier file, so only what the first one stored can keep the
  // second from importing.
  AppRun Start() {
    return testing_app::RunApp("--headless --frames 30 --prefs " + Prefs() + " --legacy-prefs " +
                               (ProjectDir() / "tests/scenarios/legacy/Cocos2dxPrefsFile.xml").string());
  }
  // Parses standard output alone; log lines go to standard error and would break the JSON.
  json StoredKeys() { return json::parse(testing_app::RunApp("prefs dump --prefs " + Prefs()).standardOutput); }
  std::string Prefs() const { return (dir_ / "prefs.db").string(); }

  fs::path dir_;
};

TEST_F(LegacyScenarioTest, TheEarlierEditionsProgressIsImportedAtTheFirstStartOnly) {
  AppRun first = Start();
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.standardError.find("Imported: Shakes = 3, Revives = 2, Global Score = 1234"), std::string::npos)
      << first.output;
  json keys = StoredKeys();
  EXPECT_EQ(keys["firstTimeKey"], 1);
  EXPECT_EQ(keys["shakesKey"], 3);
  EXPECT_EQ(keys["reviveKey"], 2);
  EXPECT_EQ(keys["bestScoreKey"], 1234);
  for (const char* passed : {"ModesPassed7", "ModesPassed8", "ModesPassed9", "ModesPassed11", "ModesPassed13",
                             "ModesPassed14", "ModesPassed15", "ModesBoss7", "ModesBoss15"})
    EXPECT_EQ(keys[passed], 1) << passed;
  // The unset flags are stored as 0, not left out.
  for (const char* notPassed : {"ModesPassed10", "ModesPassed12", "ModesBoss8", "ModesBoss14"}) EXPECT_EQ(keys[notPassed], 0) << notPassed;

  // Played on since: the shakes are spent. The next start leaves them so.
  ASSERT_EQ(testing_app::RunApp("prefs set shakesKey 0 --type int --prefs " + Prefs()).exitCode, 0);
  AppRun second = Start();
  ASSERT_EQ(second.exitCode, 0) << second.output;
  // Checked in the log as well, since an import that wrote equal values would not show in the
  // keys.
  EXPECT_EQ(second.standardError.find("Imported"), std::string::npos) << second.output;
  EXPECT_EQ(StoredKeys()["shakesKey"], 0);
}

}  // namespace

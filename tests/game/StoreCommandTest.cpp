// The saved-progress file through the app binary: the prefs commands and a game's hold on it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.h"
#include "tests/engine/ChildProcess.h"
#include "tests/game/AppRunner.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_app::AppRun;

class StoreCommandTest : public ::testing::Test {
 protected:
  // Clearing the folder first keeps the remains of an interrupted run from being taken for this
  // test's files.
  StoreCommandTest() : dir_(testing_app::TestFolder("mergedrop_store_")) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~StoreCommandTest() override { fs::remove_all(dir_); }

  // The default file lies inside the test's folder too, so a command that ignored --prefs shows.
  AppRun App(const std::string& arguments) const {
    // Both variables point into the test's folder, so whichever one the app derives its default
    // location from, the player's real progress stays out of reach.
    return testing_app::RunApp(arguments, "HOME=" + (dir_ / "home").string() + " XDG_DATA_HOME=" + (dir_ / "data").string());
  }
  // The save folder is not created by the fixture, so a command that writes has to create it, and
  // one that only reads must leave it absent.
  std::string Prefs() const { return (dir_ / "save" / "prefs.db").string(); }
  fs::path DefaultFile() const { return dir_ / "data" / "mergedrop" / "prefs.db"; }

  // Every file under the test's folder with its size and change time.
  std::map<std::string, std::string> Files() const {
    // Folders are listed too, so even an empty directory left behind by a command makes two
    // snapshots differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      files[entry.path().string()] =
          entry.is_regular_file() ? std::to_string(entry.file_size()) + " bytes, changed at " +
                                        std::to_string(entry.last_write_time().time_since_epoch().count())
                                  : "folder";
    }
    return files;
  }

  fs::path dir_;
};

TEST_F(StoreCommandTest, ReadingCommandsNeverCreateOrChangeAFile) {
  const struct {
    const char* name;
    std::function<void()> prepare;
    int dumpExit;
    std::string dump;  // what `dump` prints (all of it, or a part of an error)
    int getExit;
    std::string get;  // what `get Coins` prints, likewise
  } cases[] = {
      {"no file", [] {}, 0, "{}\n", 1, "no key 'Coins'"},
      {"a saved store",
       [&] {
         // The store is local to this step, so it is closed before the snapshot is taken and
         // cannot change the file during the commands.
         engine::PrefsStore store(Prefs());
         store.SetInt("Coins", 777);
         store.SetString("name", "Player");
       },
       0, "{\n  \"Coins\": 777,\n  \"name\": \"Player\"\n}\n", 0, "777\n"},
      {"a damaged file",
       [&] {
         // Opening an ofstream does not create missing folders, so without this line no damaged
         // file would be written at all.
         fs::create_directories(fs::path(Prefs()).parent_path());
         std::ofstream(Prefs(), std::ios::binary) << std::string(5000, 'Z');
       },
       1, "Cannot read preferences file " + Prefs() + ": file is not a database", 1, "file is not a database"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder; otherwise the saved store would still be there for
    // the next one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.prepare();
    // Taken after the preparation, so only what the two commands do can make the final comparison
    // fail.
    const std::map<std::string, std::string> before = Files();

    const AppRun dump = App("prefs dump --prefs " + Prefs());
    EXPECT_EQ(dump.exitCode, c.dumpExit);
    // Successful output is compared whole, so a stray extra line fails. An error only has to
    // contain the expected part.
    if (c.dumpExit == 0) EXPECT_EQ(dump.output, c.dump);
    else EXPECT_NE(dump.output.find(c.dump), std::string::npos) << dump.output;
    const AppRun get = App("prefs get Coins --prefs " + Prefs());
    EXPECT_EQ(get.exitCode, c.getExit);
    if (c.getExit == 0) EXPECT_EQ(get.output, c.get);
    else EXPECT_NE(get.output.find(c.get), std::string::npos) << get.output;
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(StoreCommandTest, PrefsNamesTheFileBeforeOrAfterTheSubcommand) {
  // Each pair writes with --prefs on one side of the subcommand and reads with it on the other.
  // The values differ, 500 and 501, so the second read cannot pass on what the first pair stored.
  const std::pair<std::string, std::string> placements[] = {
      {"--prefs " + Prefs() + " prefs set Coins 500 --type int", "prefs get Coins --prefs " + Prefs()},
      {"prefs set Coins 501 --type int --prefs " + Prefs(), "--prefs " + Prefs() + " prefs get Coins"},
  };
  for (const auto& [set, get] : placements) {
    SCOPED_TRACE(set);
    ASSERT_EQ(App(set).exitCode, 0);
    const AppRun read = App(get);
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.output, set.find("500") != std::string::npos ? "500\n" : "501\n");
  }
  // Had either placement been ignored, the value would have gone to the default file, and reading
  // it back might still have worked.
  EXPECT_FALSE(fs::exists(DefaultFile()));

  // The two paths differ, and the command must refuse instead of quietly picking one of them.
  const AppRun twice = App("--prefs " + Prefs() + " prefs dump --prefs " + (dir_ / "other.db").string());
  EXPECT_EQ(twice.exitCode, 2);
  EXPECT_NE(twice.output.find("--prefs is given twice"), std::string::npos) << twice.output;
}

TEST_F(StoreCommandTest, SetRefusesAValueTheGameWouldNotReadAndTouchesNothing) {
  // The rows cover fixed names, numbered families and names with a known ending, each given a type
  // other than the one the game stores. The last rows have a fitting type but an unusable value:
  // 3000000000 exceeds 2147483647, the largest int, and 1e50 exceeds the largest float, about
  // 3.4e38.
  const struct {
    const char* arguments;
    const char* error;
  } refused[] = {
      {"Coins 500 --type float", "the game stores Coins as int, not float"},
      {"bestScoreKey 10 --type string", "the game stores bestScoreKey as int, not string"},
      {"ModesPassed3 1 --type string", "the game stores ModesPassed3 as int, not string"},
      {"MusicOn 1.0 --type float", "the game stores MusicOn as int, not float"},
      {"Collector_isCollected yes --type string", "the game stores Collector_isCollected as int, not string"},
      {"Collector_progress 2.5 --type float", "the game stores Collector_progress as int, not float"},
      {"Wobbin_12_3_AdViewed 1.5 --type float", "the game stores Wobbin_12_3_AdViewed as int, not float"},
      {"SelectedWobbinIndex_4 x --type string", "the game stores SelectedWobbinIndex_4 as int, not string"},
      {"EraseDataKey 1 --type string", "the game stores EraseDataKey as int, not string"},
      {"BuildFirst 1 --type float", "the game stores BuildFirst as int, not float"},
      {"Manager2Object3RevealPercentage 0 --type int", "the game stores Manager2Object3RevealPercentage as float, not int"},
      {"Manager2Object3Unlocked 1.0 --type float", "the game stores Manager2Object3Unlocked as int, not float"},
      {"GardenObjectActive on --type string", "the game stores GardenObjectActive as int, not string"},
      {"Coins 3000000000 --type int", "'3000000000' is beyond the range of an int"},
      {"Coins 12abc --type int", "'12abc' is not an integer"},
      {"volume nan --type float", "'nan' is not a finite number"},
      {"volume 1e50 --type float", "'1e50' is beyond the range of a float"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.arguments);
    const AppRun run = App(std::string("prefs set ") + r.arguments + " --prefs " + Prefs());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(r.error), std::string::npos) << run.output;
  }
  // The file did not exist before the loop, so its absence shows that every refusal came before
  // the store was created.
  EXPECT_FALSE(fs::exists(Prefs()));

  // These mark the edge of the type rules. ModesPassed3 is a game key, but ModesPassedX has no
  // number and ModesPassed03 has a leading zero, so both are free to hold another type.
  for (const char* accepted : {"Coins 500 --type int", "ModesPassedX 1.5 --type float", "ModesPassed03 x --type string",
                               "name Ann --type string"}) {
    EXPECT_EQ(App(std::string("prefs set ") + accepted + " --prefs " + Prefs()).exitCode, 0) << accepted;
  }
  // Compared as parsed JSON, so key order does not matter. 1.5 has an exact binary form, so it
  // survives storage as a float and still compares equal.
  EXPECT_EQ(json::parse(App("prefs dump --prefs " + Prefs()).output),
            json({{"Coins", 500}, {"ModesPassed03", "x"}, {"ModesPassedX", 1.5}, {"name", "Ann"}}));
}

TEST_F(StoreCommandTest, ASecondGameOnTheSameStoreExitsWhileThePrefsCommandsStillWork) {
  {
    // The exclusive hold lasts until the closing brace of this block; everything inside runs while
    // this process is the game.
    engine::PrefsStore game(Prefs(), engine::PrefsAccess::Exclusive);
    ASSERT_EQ(game.status(), engine::PrefsStatus::Saving);
    game.SetInt("bestScoreKey", 150);
    // The value must be on disk before other processes look for it, or the get command below would
    // not find 150.
    ASSERT_TRUE(game.Save());

    const AppRun second = App("--headless --frames 1 --prefs " + Prefs());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.output.find("Preferences file " + Prefs() + " is in use by another game"), std::string::npos)
        << second.output;
    // Reading and writing through the commands does not need the exclusive hold, so both work
    // while the game keeps it.
    EXPECT_EQ(App("prefs get bestScoreKey --prefs " + Prefs()).output, "150\n");
    EXPECT_EQ(App("prefs set reviveKey 2 --type int --prefs " + Prefs()).exitCode, 0);
  }
  // The same command line that was refused above now succeeds, because the hold ended with the
  // block.
  const AppRun next = App("--headless --frames 1 --prefs " + Prefs());
  EXPECT_EQ(next.exitCode, 0) << next.output;
  const json stored = json::parse(App("prefs dump --prefs " + Prefs()).output);
  // One value came from the holder and one from the command that wrote beside it; neither may have
  // overwritten the other.
  EXPECT_EQ(stored["bestScoreKey"], 150);
  EXPECT_EQ(stored["reviveKey"], 2);
}

TEST_F(StoreCommandTest, AGameOnReadOnlyMediaPlaysTheSavedProgressAndSaysOnceThatNothingWillBeSaved) {
  const fs::path media = dir_ / "media";
  const std::string prefs = (media / "prefs.db").string();
  // The trace lies outside the media folder, because the app must still be able to write it once
  // the media is read-only.
  const std::string trace = (dir_ / "trace.jsonl").string();
  const int status = testing_child::RunOnOwnTmpfs(media, "size=1m,mode=0755", [&] {
    // The revive has to be stored while the mount is still writable. The remount that follows
    // freezes it at 1.
    ASSERT_EQ(App("prefs set reviveKey 1 --type int --prefs " + prefs).exitCode, 0);
    ASSERT_TRUE(testing_child::RemountReadOnly(media));

    // The lost match is revived from the stored revive, as the script expects.
    const AppRun run = App("--headless --seed 3 --script " +
                           (testing_app::ProjectDir() / "tests/scenarios/revive_from_stock.txt").string() + " --prefs " +
                           prefs + " --trace " + trace);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string notice = "your progress is shown and played but will not be saved";
    const size_t first = run.output.find(notice);
    EXPECT_NE(first, std::string::npos) << run.output;
    // Searching from one past the first hit finds any repetition. If there was no first hit, npos
    // + 1 wraps to 0 and the whole output is searched again, which is harmless.
    EXPECT_EQ(run.output.find(notice, first + 1), std::string::npos) << "said once";
    std::vector<std::string> states;
    std::ifstream lines(trace);
    // The trace holds one JSON object per line, and only the state change events are kept, in the
    // order they happened.
    for (std::string line; std::getline(lines, line);) {
      const json entry = json::parse(line);
      if (entry["kind"] == "event" && entry["name"] == "GameManager.onGameStateChanged") states.push_back(entry["args"][0]);
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Menu", "Game", "Gameover", "Revive", "Gameover", "Revive"}));
    // The match used the revive, yet the stored count is still 1, which shows that nothing reached
    // the file.
    EXPECT_EQ(App("prefs get reviveKey --prefs " + prefs).output, "1\n");
  });
  // A system that does not allow a private mount cannot run this test, so that one exit code skips
  // it; any other nonzero status fails below.
  if (WIFEXITED(status) && WEXITSTATUS(status) == testing_child::kNoMountNamespace) GTEST_SKIP() << "no mount namespace here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

}  // namespace

// The app's edges, through its binary: script lines and command lines it refuses before
// anything runs, and what goes to stdout (a command's result) and what to stderr (logs).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/game/AppRunner.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testing_app::AppRun;

// Runs the app as a separate process against a folder that holds its script and prefs store. The
// folder is emptied before each test as well as removed after it, so leftovers of an interrupted
// run cannot change a result. Runs within one test share the same store.
class CommandLineTest : public ::testing::Test {
 protected:
  CommandLineTest() : dir_(testing_app::TestFolder("mergedrop_cli_")) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~CommandLineTest() override { fs::remove_all(dir_); }

  // Adds the test's own prefs file to the command line. Tests that need a prefix such as an
  // environment variable or a time limit call RunApp themselves, and must then pass --prefs too.
  AppRun App(const std::string& arguments) { return testing_app::RunApp(arguments + " --prefs " + Prefs()); }
  // Each call replaces the previous script. The temporary stream closes at the end of its
  // statement, so the text is on disk before the path is handed to the app.
  std::string WriteScript(const std::string& text) {
    std::ofstream(Script()) << text;
    return Script();
  }
  std::string Script() const { return (dir_ / "script.txt").string(); }
  // Only names the file. It does not exist until a run creates it, which the refusal test uses as
  // its sign that nothing ran.
  std::string Prefs() const { return (dir_ / "prefs.db").string(); }

  fs::path dir_;
};

struct RefusedLine {
  const char* line;
  const char* says;
};

TEST_F(CommandLineTest, ScriptLinesOfTheWrongTypeRangeOrNameAreRefusedBeforeAnythingRuns) {
  // Several cases sit just past a limit: 2147483648 frames, a wait of 35791395 and a tap at 1081
  // are each one too many. 1e39 is an ordinary number in text but exceeds the largest float, about
  // 3.4e38, so it is refused as not finite. Key names must match in case as well: 'escape' is
  // answered with the right spelling, while 'Bogus' has none to offer.
  const RefusedLine cases[] = {
      {"drop nan", "argument 1 of 'drop' must be a finite number, not 'nan'"},
      {"drop inf", "argument 1 of 'drop' must be a finite number, not 'inf'"},
      {"drop 1e39", "argument 1 of 'drop' must be a finite number, not '1e39'"},
      {"move nan 1000", "argument 1 of 'move' must be a finite number from 0 to 1080, not 'nan'"},
      {"drop-until Gameover nan", "argument 2 of 'drop-until' must be a finite number, not 'nan'"},
      {"drop-until Lost 0", "argument 1 of 'drop-until' must be one of Menu, Game, Gameover, Settings, Revive, not 'Lost'"},
      {"frames -5", "argument 1 of 'frames' must be a whole number from 0 to 2147483647, not '-5'"},
      {"frames 2147483648", "argument 1 of 'frames' must be a whole number from 0 to 2147483647, not '2147483648'"},
      {"frames 1.5", "argument 1 of 'frames' must be a whole number from 0 to 2147483647, not '1.5'"},
      {"wait nan", "argument 1 of 'wait' must be a finite number from 0 to 35791394, not 'nan'"},
      {"wait -1", "argument 1 of 'wait' must be a finite number from 0 to 35791394, not '-1'"},
      {"wait 35791395", "argument 1 of 'wait' must be a finite number from 0 to 35791394, not '35791395'"},
      {"tap 1081 5", "argument 1 of 'tap' must be a finite number from 0 to 1080, not '1081'"},
      {"press 5 -1", "argument 2 of 'press' must be a finite number from 0 to 1920, not '-1'"},
      {"tap 5 inf", "argument 2 of 'tap' must be a finite number from 0 to 1920, not 'inf'"},
      {"key Bogus", "argument 1 of 'key' must be a key name (SDL's: Escape, Space, A...), not 'Bogus'"},
      {"key escape", "argument 1 of 'key' must be spelt 'Escape', not 'escape'"},
      {"ad maybe", "argument 1 of 'ad' must be one of ready, notready, loadfail, displayfail, reward, close, not 'maybe'"},
      {"invoke ModesManager.SelectMode 3 4", "'invoke': ModesManager.SelectMode takes 1 argument(s), not 2"},
      {"invoke ModesManager.SelectMode nan", "'invoke': ModesManager.SelectMode: argument 1 'nan' is not a whole number"},
      {"release now", "'release' takes 0 arguments"},
      {"fly 3", "unknown command 'fly'"},
  };
  for (const RefusedLine& c : cases) {
    AppRun run = App("--headless --script " + WriteScript(std::string("wait 0.1\n") + c.line + "\nwait 0.1\n"));
    EXPECT_EQ(run.exitCode, 2) << c.line << "\n" << run.output;
    EXPECT_NE(run.standardError.find(Script() + ": line 2: " + c.says), std::string::npos) << c.line << "\n" << run.output;
    // Nothing ran: no game started, no store was made.
    EXPECT_EQ(run.standardOutput, "") << c.line;
    // The store is not deleted between cases, so one case that creates it makes the later ones
    // fail here too. Look at the first failure.
    EXPECT_FALSE(fs::exists(Prefs())) << c.line;
  }
}

TEST_F(CommandLineTest, TheLongestWaitIsWaitedOutNotCutShort) {
  // Its cap of real frames is past what an int counts; it once wrapped and the wait ended at once.
  AppRun run = testing_app::RunApp("--headless --script " + WriteScript("wait 1789570\n") + " --prefs " + Prefs(),
                                   "timeout 3");
  // 124 is the status timeout itself returns when it has to stop the program. Had the wait ended
  // early, the app's own exit code would come through instead.
  EXPECT_EQ(run.exitCode, 124) << run.output;  // still waiting when stopped
}

// Holds strings rather than literals because many cases build their arguments and message from the
// test folder's path.
struct RefusedCommand {
  std::string arguments;
  int exitCode;
  std::string says;
};

TEST_F(CommandLineTest, CommandLinesOfTheWrongTypeOrRangeAreRefusedWithTheirExitCode) {
  fs::create_directories(dir_ / "folder");
  std::string folder = (dir_ / "folder").string();
  // Exit code 2 marks a command line refused for what it says, 1 a run that could not write its
  // output. /dev/full can be opened but fails on writing, so it reaches the check that the trace
  // was written to the end, while the missing folder already fails at opening. The safe area
  // ending in 1841 is one pixel too tall: 80 + 1841 = 1921 on a screen of 1920.
  const RefusedCommand cases[] = {
      {"--headless --script " + folder, 2, "--script " + folder + " is a folder, not a script file"},
      {"--headless --script " + folder + "/missing.txt", 2, "missing.txt cannot be read"},
      {"--headless --frames -5", 2, "--frames: Value -5 not in range 0 to 2147483647"},
      {"--headless --frames 1 --seed -1", 2, "--seed must be a whole number from 0 to 18446744073709551615, not '-1'"},
      {"--headless --frames 1 --seed 18446744073709551616", 2, "not '18446744073709551616'"},
      {"--headless --frames 1 --seed 12abc", 2, "not '12abc'"},
      {"--headless --frames 1 --size 1080x1920junk", 2,
       "--size must look like 1080x1920, each side 1 to 16384 pixels, not '1080x1920junk'"},
      {"--headless --frames 1 --size 0x1920", 2, "not '0x1920'"},
      {"--headless --frames 1 --size -5x5", 2, "not '-5x5'"},
      {"--headless --frames 1 --size 99999x5", 2, "not '99999x5'"},
      {"--headless --frames 1 --safe-area nan,0,10,10", 2,
       "--safe-area must look like 0,80,1080,1760 (x,y,width,height) and lie inside the 1080x1920 screen, not "
       "'nan,0,10,10'"},
      {"--headless --frames 1 --safe-area 0,80,1080,1841", 2, "not '0,80,1080,1841'"},
      {"--headless --frames 1 --safe-area 0,80,1080", 2, "not '0,80,1080'"},
      {"--headless --frames 1 --legacy-prefs " + folder, 2, "--legacy-prefs " + folder + " is not a file"},
      {"--headless --frames 1 --screenshot shot.png", 2, "--screenshot needs the window: headless runs draw nothing"},
      {"--headless --bot --mode -1", 2, "--mode: there is no mode -1 (the modes are 0 to 15)"},
      {"--headless --frames 1 --trace " + folder + "/missing/trace.jsonl", 1,
       "cannot write trace file " + folder + "/missing/trace.jsonl"},
      {"--headless --frames 1 --trace /dev/full", 1, "--trace /dev/full could not be written to the end"},
  };
  for (const RefusedCommand& c : cases) {
    AppRun run = App(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
    // Searches for the message anywhere in stderr, since log lines may surround it.
    EXPECT_NE(run.standardError.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    EXPECT_EQ(run.standardOutput, "") << c.arguments;
  }
}

TEST_F(CommandLineTest, AWindowLargerThanTheScreenIsRefusedAsSuch) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display to measure";
  // 16000 is within the 16384 allowed per side, so the size parses and is refused only when
  // compared with the real screen, hence exit code 1 rather than 2.
  AppRun run = App("--size 16000x16000 --frames 1");
  EXPECT_EQ(run.exitCode, 1);
  // The expected text stops at the bracket because what follows depends on the screen of the
  // machine.
  EXPECT_NE(run.standardError.find("a 16000x16000 window is larger than the screen ("), std::string::npos) << run.output;
  EXPECT_EQ(run.standardError.find("xvfb"), std::string::npos) << run.output;
}

// The window's devices come from their own module, loaded only by a run that opens the window
// or checks a key name, and the sound device from another, loaded only by a run that plays
// sound; the loader says which libraries it maps (LD_DEBUG).
TEST_F(CommandLineTest, OnlyARunThatNeedsTheWindowLoadsSdlAndTheWindowDrawsItsFrame) {
  AppRun headless = testing_app::RunApp("--headless --frames 1 --prefs " + Prefs(), "LD_DEBUG=libs");
  // Stops here on failure, because a run that died early could pass the two absence checks below
  // without proving anything.
  ASSERT_EQ(headless.exitCode, 0) << headless.output;
  EXPECT_EQ(headless.standardError.find("libSDL2"), std::string::npos);
  EXPECT_EQ(headless.standardError.find("libmergedrop_window"), std::string::npos);

  AppRun keys = testing_app::RunApp("--headless --script " + WriteScript("key Escape\n") + " --prefs " + Prefs(), "LD_DEBUG=libs");
  EXPECT_EQ(keys.exitCode, 0) << keys.output;
  // Finding the module here also shows that the loader's report does reach standardError, which
  // gives the absence checks above their meaning.
  EXPECT_NE(keys.standardError.find("libmergedrop_window"), std::string::npos);

  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display for the window";
  // Mesa unloads its software driver with the last GL context, after which what the driver
  // keeps can no longer be told from the game's own (the drawing tests hold a context open for
  // that); the leak check of a sanitizer build is left out of this one run.
  fs::path shot = dir_ / "shot.png";
  AppRun window = testing_app::RunApp("--frames 2 --screenshot " + shot.string() + " --prefs " + Prefs(),
                                      "LSAN_OPTIONS=detect_leaks=0 LD_DEBUG=libs");
  EXPECT_EQ(window.exitCode, 0) << window.output;
  // file_size throws if no screenshot was written, which fails the test as well; the size limit
  // catches an empty or cut-off file.
  EXPECT_GT(fs::file_size(shot), 1000u) << window.output;
  EXPECT_NE(window.standardError.find("libmergedrop_window"), std::string::npos);
  EXPECT_EQ(window.standardError.find("libmergedrop_sound"), std::string::npos) << "a counted run plays no sound";
  EXPECT_EQ(window.standardError.find("libSDL2_mixer"), std::string::npos);
}

TEST_F(CommandLineTest, StdoutCarriesOnlyTheResultAndLogsGoToStderr) {
  AppRun bot = App("--headless --bot --seed 4");
  ASSERT_EQ(bot.exitCode, 0) << bot.output;
  // Exactly one newline means exactly one line of result, and rfind from position 0 then tests
  // that it begins with the score.
  ASSERT_EQ(std::count(bot.standardOutput.begin(), bot.standardOutput.end(), '\n'), 1) << bot.standardOutput;
  EXPECT_EQ(bot.standardOutput.rfind("score=", 0), 0u) << bot.standardOutput;
  EXPECT_NE(bot.standardError.find("[info] "), std::string::npos) << "the bot's drops are logged";

  // Each command is its own process, so the value can reach the dump and the get only through the
  // prefs file.
  ASSERT_EQ(App("prefs set coinsKey 12 --type int").exitCode, 0);
  AppRun dump = App("prefs dump");
  ASSERT_EQ(dump.exitCode, 0) << dump.output;
  json stored = json::parse(dump.standardOutput);
  // Writing the parsed JSON out again must give the same bytes, which fixes the two-space indent,
  // the key order and the single final newline. A log line mixed into stdout would already break
  // the parse.
  EXPECT_EQ(dump.standardOutput, stored.dump(2) + "\n");
  EXPECT_EQ(stored["coinsKey"], 12);
  AppRun get = App("prefs get coinsKey");
  EXPECT_EQ(get.standardOutput, "12\n");
}

}  // namespace

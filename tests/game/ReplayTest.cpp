// Replays through the game's binary: a recorded run plays back to the same trace and summary,
// a replay from other content or another version is refused, a changed line is caught at its
// frame, and the player's store is never written by a replay.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game/AppRunner.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_app::AppRun;
using testing_app::ProjectDir;

// Each test starts the game one or more times and compares what the runs print, return and leave
// on disk. The scratch folder has two parts: "player" holds the store and what the game puts
// beside it, "replays" holds recordings, scripts and edited copies. Keeping them apart lets a test
// compare or empty the player's folder without touching its own files.
class ReplayTest : public ::testing::Test {
 protected:
  // The folder is emptied first as well as at the end, so leftovers of a run that died before its
  // destructor cannot leak into this one.
  ReplayTest() : dir_(testing_app::TestFolder("mergedrop_replay_")) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "player");
    fs::create_directories(dir_ / "replays");
  }
  ~ReplayTest() override { fs::remove_all(dir_); }

  AppRun App(const std::string& arguments, const std::string& environment = "") {
    return testing_app::RunApp(arguments, environment);
  }
  // This gives just the path. Nothing is created here, so the first run of a test finds no store.
  std::string Prefs() const { return (dir_ / "player" / "prefs.db").string(); }
  std::string Replay(const std::string& name = "run.replay") const { return (dir_ / "replays" / name).string(); }
  // Binary mode keeps each "\n" one byte on any platform. The stream is a temporary that closes at
  // the end of its statement, so the text is on disk before the path reaches a new process.
  // Writing the same name again replaces the earlier file.
  std::string WriteFile(const std::string& name, const std::string& text) {
    fs::path path = dir_ / "replays" / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // The line ends are dropped, so a file with or without a final newline gives the same lines. A
  // file that cannot be opened gives an empty vector, on which back() and [0] are undefined; tests
  // therefore check the recording run's exit code before they use the result.
  static std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Undoes Lines: each line gets its newline back, the last one too, so a test can split a replay,
  // change one line and write the rest unchanged. No lines give an empty text.
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
  // The summary line the replay's last line records.
  static std::string RecordedSummary(const std::string& path) {
    // The last line must be an object such as {"end": {"score": 120, "merges": 30, "largest": 7,
    // "frames": 900}}, which becomes "score=120 merges=30 largest=7 frames=900" and a newline. A
    // missing field throws, which fails the test.
    json end = json::parse(Lines(path).back())["end"];
    return "score=" + std::to_string(end["score"].get<int>()) + " merges=" + std::to_string(end["merges"].get<int>()) +
           " largest=" + std::to_string(end["largest"].get<int>()) + " frames=" + std::to_string(end["frames"].get<long long>()) + "\n";
  }
  // Every file of the player's folder with its bytes.
  std::vector<std::pair<std::string, std::string>> PlayerFiles() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(dir_ / "player")) {
      std::ifstream in(entry.path(), std::ios::binary);
      files.emplace_back(entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // A directory is listed in no fixed order, so the pairs are sorted; otherwise two equal
    // snapshots could compare as different. Names and bytes count here, times of writing do not.
    std::sort(files.begin(), files.end());
    return files;
  }

  fs::path dir_;
};

// The presentation is just the label of a failure message; the mode number is what reaches the
// command line.
struct BotMatch {
  const char* presentation;
  int mode;
};

TEST_F(ReplayTest, ABotMatchReplaysToTheSameTraceAndSummaryInBothPresentationsAndLeavesTheStoreAlone) {
  // Both passes use the same store and the same replay path, so the second match starts with what
  // the first left in the player's folder.
  for (BotMatch match : {BotMatch{"flat", 7}, BotMatch{"3D", 2}}) {
    SCOPED_TRACE(match.presentation);
    AppRun recorded = App("--headless --bot --seed 4 --mode " + std::to_string(match.mode) + " --prefs " + Prefs() +
                          " --record " + Replay());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    // Taken between the two runs: what the recorded match stored belongs to the snapshot, and any
    // difference after it comes from the replay.
    auto before = PlayerFiles();

    AppRun replayed = App("--headless --replay " + Replay() + " --prefs " + Prefs());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    // Standard output must equal the recorded summary in full, its newline included, so an extra
    // line printed there fails too.
    EXPECT_EQ(replayed.standardOutput, RecordedSummary(Replay()));
    EXPECT_EQ(PlayerFiles(), before) << "a replay wrote into the player's folder";
  }
}

TEST_F(ReplayTest, AScriptedRunWithTheInputOfAWindowReplaysToTheSameTrace) {
  // The clock starts two seconds before midnight while the waits alone add up to 4.3 seconds, so
  // the script is long enough to run past the change of date.
  fs::path script = dir_ / "window.txt";
  std::ofstream(script) << "clock 2026-03-01T23:59:58\n"
                           "wait 0.3\n"
                           "invoke GameManager.SetGameState\n"
                           "tap 540 1380\n"
                           "press 540 900\n"
                           "move 200 900\n"
                           "frames 20\n"
                           "release\n"
                           "wait 1\n"
                           "key Escape\n"
                           "ad close\n"
                           "invoke ModesManager.SelectMode 2\n"
                           "invoke GameManager.SetGameState\n"
                           "wait 1\n"
                           "drop 1.1\n"
                           "drop -1.4\n"
                           "wait 2\n";
  AppRun recorded = App("--headless --seed 9 --script " + script.string() + " --prefs " + Prefs() + " --record " + Replay());
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  std::string text = Joined(Lines(Replay()));
  // Each kind of input must really be in the recording, or the replay below would pass without
  // having covered it. The needles carry their quotes, so "up" is not found inside a longer word.
  for (const char* kept : {"\"down\"", "\"move\"", "\"up\"", "\"key-down\"", "\"ad\"", "\"invoke\"", "\"lt\""})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " is not in the replay";

  AppRun replayed = App("--headless --replay " + Replay() + " --prefs " + Prefs());
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_EQ(replayed.standardOutput, RecordedSummary(Replay()));
}

TEST_F(ReplayTest, AReplayFromAnotherVersionOrOtherContentIsRefusedUnplayed) {
  ASSERT_EQ(App("--headless --frames 30 --prefs " + Prefs() + " --record " + Replay()).exitCode, 0);
  std::vector<std::string> lines = Lines(Replay());

  // The first line describes the recording, its version included. It is the one line changed here,
  // so the refusal can come from nothing else.
  json start = json::parse(lines[0]);
  start["version"] = "0.0.1";
  lines[0] = start.dump();
  AppRun otherVersion = App("--headless --replay " + WriteFile("old.replay", Joined(lines)));
  // Exit code 2 stands for a replay refused before play, 3 for one that was played and did not
  // match. The empty standard output below shows that no summary was printed.
  EXPECT_EQ(otherVersion.exitCode, 2);
  EXPECT_NE(otherVersion.output.find("was recorded by mergedrop 0.0.1"), std::string::npos) << otherVersion.output;
  EXPECT_EQ(otherVersion.standardOutput, "");

  fs::path content = dir_ / "content";
  // The change is made in a copy, so the project's own content stays as it is for other tests.
  fs::copy(ProjectDir() / "content", content, fs::copy_options::recursive);
  // A newline after the JSON leaves its meaning alone, so the refusal shows that a change in the
  // file itself is enough, even where the parsed scene is equal.
  std::ofstream(content / "scene.json", std::ios::app) << "\n";
  AppRun otherContent = App("--headless --replay " + Replay(), "MERGEDROP_CONTENT_DIR=" + content.string());
  EXPECT_EQ(otherContent.exitCode, 2);
  EXPECT_NE(otherContent.output.find("was recorded with other content files"), std::string::npos) << otherContent.output;
}

TEST_F(ReplayTest, AChangedLineIsCaughtAtTheFirstFrameWhoseTraceDiffers) {
  ASSERT_EQ(App("--headless --bot --seed 2 --prefs " + Prefs() + " --record " + Replay()).exitCode, 0);
  std::vector<std::string> lines = Lines(Replay());
  // The press on the play button moved to the corner: the release that follows starts no match.
  size_t press = 0;
  while (json::parse(lines[press]).value("in", json::array()).dump().find("\"down\"") == std::string::npos) ++press;
  long long pressFrame = json::parse(lines[press])["f"];
  long long firstTraced = 0;
  // Not every line carries a trace hash in "t", so a difference can come to light some frames
  // after its cause. The loop starts at the press and stops at the first hash, whose frame the
  // message must name.
  for (size_t i = press; i < lines.size() && !firstTraced; ++i)
    if (json line = json::parse(lines[i]); line.contains("t")) firstTraced = line["f"];
  std::vector<std::string> tampered = lines;
  // The new line keeps the frame's number and one press at 0, 0. Whatever else the old line held
  // goes with it.
  tampered[press] = json{{"f", pressFrame}, {"in", json::array({json::array({"down", 0.0, 0.0})})}}.dump();
  AppRun input = App("--headless --replay " + WriteFile("input.replay", Joined(tampered)));
  EXPECT_EQ(input.exitCode, 3);
  EXPECT_NE(input.output.find("departs from its recording at frame " + std::to_string(firstTraced) + ":"), std::string::npos)
      << input.output;

  // A frame's trace hash changed: caught at that frame.
  tampered = lines;
  // The search starts in the middle of the file and moves on to the next line with a hash, so many
  // good frames are played before the bad one.
  size_t traced = lines.size() / 2;
  while (!json::parse(tampered[traced]).contains("t")) ++traced;
  json line = json::parse(tampered[traced]);
  // The false hash still has 16 hexadecimal digits. A malformed one would be refused by the reader
  // with exit code 2, and the comparison during play would not be reached.
  line["t"] = "0123456789abcdef";
  tampered[traced] = line.dump();
  AppRun hash = App("--headless --replay " + WriteFile("hash.replay", Joined(tampered)));
  EXPECT_EQ(hash.exitCode, 3);
  EXPECT_NE(hash.output.find("at frame " + std::to_string(line["f"].get<long long>()) + ": its trace differs"),
            std::string::npos)
      << hash.output;

  // The summary claims a better score than the run makes.
  tampered = lines;
  json end = json::parse(tampered.back());
  // Every frame is left as recorded, so the run itself agrees to the end and the claimed score is
  // the one thing left to fail.
  end["end"]["score"] = end["end"]["score"].get<int>() + 100;
  tampered.back() = end.dump();
  AppRun score = App("--headless --replay " + WriteFile("score.replay", Joined(tampered)));
  EXPECT_EQ(score.exitCode, 3);
  EXPECT_NE(score.output.find("does not come to what it recorded: the run ends with score"), std::string::npos) << score.output;
}

// The text is the whole file as written to disk. The expected words are a fragment searched for in
// the output, so a case may leave out the line number.
struct BadReplay {
  const char* name;
  std::string text;
  const char* says;
};

TEST_F(ReplayTest, ABrokenReplayFileIsRefusedWithTheLineAndTheReason) {
  ASSERT_EQ(App("--headless --frames 5 --prefs " + Prefs() + " --record " + Replay()).exitCode, 0);
  std::vector<std::string> lines = Lines(Replay());
  // The first and last lines come from a real short recording, so a case is refused for the lines
  // put between them and not for a bad start or end.
  std::string start = lines[0];
  auto with = [&](std::vector<std::string> middle) {
    std::vector<std::string> all = {start};
    all.insert(all.end(), middle.begin(), middle.end());
    all.push_back(lines.back());
    return Joined(all);
  };
  // "cut short" leaves out just the end line. "nan" is sent as a string, since JSON has no such
  // number, and 1e300 is a valid double but beyond a float. A negative time gets the same words as
  // one that is no number. In "frames backwards" the order is 1, 3, 2, so the gap between 1 and 3
  // is not what the message complains of.
  const BadReplay cases[] = {
      {"empty", "", "line 1: the replay is empty"},
      {"not json", "not json\n", "line 1: must be one JSON object"},
      {"cut short", Joined({lines.begin(), lines.end() - 1}), "the file is cut short"},
      {"nan time", with({R"({"f": 1, "dt": "nan"})"}), "line 2: \"dt\" of frame 1 must be a finite number"},
      {"negative time", with({R"({"f": 1, "dt": -1})"}), "line 2: \"dt\" of frame 1 must be a finite number"},
      {"huge pointer", with({R"({"f": 1, "dt": 0.1, "in": [["down", 1e300, 0]]})"}), "x of input 1 of frame 1 must be a finite number"},
      {"unknown input", with({R"({"f": 1, "dt": 0.1, "in": [["jump"]]})"}), "input 1 of frame 1 is of no kind a replay holds"},
      {"unknown ad", with({R"({"f": 1, "dt": 0.1, "in": [["ad", "win"]]})"}), "the outcome of input 1 of frame 1 must be one of"},
      {"unknown key", with({R"({"f": 1, "dt": 0.1, "extra": 1})"}), "line 2: a frame has no key \"extra\""},
      {"frames backwards", with({R"({"f": 1, "dt": 0.1})", R"({"f": 3})", R"({"f": 2})"}), "frame 2 comes after frame 3"},
      {"time past 9999", with({R"({"f": 1, "dt": 0.1, "lt": [4000000000000000000]})"}), "past the year 9999"},
      {"bad hash", with({R"({"f": 1, "dt": 0.1, "t": "xyz"})"}), "\"t\" of frame 1 must be 16 hexadecimal digits"},
      {"unknown action", with({R"({"f": 1, "dt": 0.1, "in": [["invoke", "Nobody.Nothing"]]})"}), "frame 1: invoke Nobody.Nothing"},
  };
  for (const BadReplay& c : cases) {
    SCOPED_TRACE(c.name);
    AppRun run = App("--headless --replay " + WriteFile("bad.replay", c.text));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_EQ(run.standardOutput, "");
  }
}

TEST_F(ReplayTest, AFatalErrorWritesTheReplaySoFarBesideTheStoreAndSaysWhere) {
  for (const char* fault : {"abort@200", "segv@200", "throw@200"}) {
    SCOPED_TRACE(fault);
    // Each fault starts without the store and the crash replay that the fault before it left.
    for (const auto& entry : fs::directory_iterator(dir_ / "player")) fs::remove(entry.path());
    AppRun crashed = App("--headless --bot --seed 1 --prefs " + Prefs(), std::string("MERGEDROP_TEST_FAULT=") + fault);
    EXPECT_NE(crashed.exitCode, 0);
    // The name after "crash-" is not known beforehand, so the test looks for the fixed part of the
    // message and reads the rest from the output.
    std::string says = "the replay of this run is in " + (dir_ / "player").string() + "/crash-";
    size_t at = crashed.output.find(says);
    ASSERT_NE(at, std::string::npos) << crashed.output;
    // The position past the match goes back by the 7 characters of "/crash-" and forward by 1,
    // which lands on the "c" after the slash. If the match is 50 long, that is 44 from its start.
    // The next line cuts the name at the end of its line.
    std::string path = crashed.output.substr(at + says.size() - std::string("/crash-").size() + 1);
    path = (dir_ / "player").string() + "/" + path.substr(0, path.find('\n'));
    ASSERT_TRUE(fs::exists(path)) << path;
    // A run that died has no summary, so its last line is a "fatal" object in place of "end". Its
    // 200 is the frame named in the fault.
    EXPECT_EQ(Lines(path).back(), R"({"fatal": {"frames": 200}})");

    // Reaching the recorded stop without a difference counts as success, hence exit code 0
    // although the recorded run ended in a crash.
    AppRun replayed = App("--headless --replay " + path);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("a fatal error stopped after frame 200; it played the same up to there"), std::string::npos)
        << replayed.output;
  }
  // A fault without "@FRAME" is refused with exit code 2, so a mistyped one cannot pass for a run
  // without faults.
  AppRun malformed = App("--headless --frames 1 --prefs " + Prefs(), "MERGEDROP_TEST_FAULT=soon");
  EXPECT_EQ(malformed.exitCode, 2);
  EXPECT_NE(malformed.output.find("MERGEDROP_TEST_FAULT must be abort@FRAME"), std::string::npos) << malformed.output;
}

TEST_F(ReplayTest, TheBestMatchIsKeptReplacedOnlyByABetterOneAndPlayedAsBest) {
  fs::path best = dir_ / "player" / "best-match.replay";
  AppRun none = App("--headless --replay best --prefs " + Prefs());
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_NE(none.output.find("no best match is kept yet"), std::string::npos) << none.output;

  AppRun first = App("--headless --bot --seed 3 --prefs " + Prefs());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_TRUE(fs::exists(best));
  int kept = json::parse(Lines(best.string()).back())["end"]["score"];
  // rfind with position 0 asks whether the output starts with this text. The space after the
  // number matters: without it a kept score of 12 would also match "score=120".
  EXPECT_EQ(first.standardOutput.rfind("score=" + std::to_string(kept) + " ", 0), 0u) << first.standardOutput;

  // A worse match leaves it; the kept one plays back to its score.
  AppRun worse = App("--headless --script " + WriteFile("lose.txt", "wait 0.3\ninvoke GameManager.SetGameState\ndrop-until Gameover 0\n") +
                     " --prefs " + Prefs());
  ASSERT_EQ(worse.exitCode, 0) << worse.output;
  // The file is read again after the worse match, so a replacement would show as another score
  // here.
  EXPECT_EQ(json::parse(Lines(best.string()).back())["end"]["score"], kept);
  AppRun watched = App("--headless --replay best --prefs " + Prefs());
  ASSERT_EQ(watched.exitCode, 0) << watched.output;
  EXPECT_EQ(watched.standardOutput.rfind("score=" + std::to_string(kept) + " ", 0), 0u) << watched.standardOutput;
}

TEST_F(ReplayTest, AKeptReplayThatDoesNotEndInItsSummaryIsReplacedByAnyScoringMatch) {
  fs::path best = dir_ / "player" / "best-match.replay";
  ASSERT_EQ(App("--headless --bot --seed 3 --prefs " + Prefs()).exitCode, 0);
  std::vector<std::string> full = Lines(best.string());
  // Everything but the summary. The loop puts three different endings after it.
  std::vector<std::string> cut(full.begin(), full.end() - 1);
  // The kept score claims more than the bot makes, until the summary is cut off or broken.
  json end = json::parse(full.back());
  end["end"]["score"] = 1'000'000;
  // The first ending is a whole summary, the second has a score but lacks the other fields, the
  // third is missing altogether. Just the first counts as an ending, so its million has to be
  // beaten.
  for (const std::string& last : {end.dump(), std::string(R"({"end": {"score": 1000000}})"), std::string()}) {
    SCOPED_TRACE(last);
    // The file is rebuilt from the lines read at the start, so a match kept in one pass does not
    // reach the next. Without an ending no stray newline is added either.
    std::ofstream(best, std::ios::binary | std::ios::trunc) << Joined(cut) << last << (last.empty() ? "" : "\n");
    AppRun bot = App("--headless --bot --seed 3 --prefs " + Prefs());
    ASSERT_EQ(bot.exitCode, 0) << bot.output;
    int kept = json::parse(Lines(best.string()).back())["end"]["score"];
    // With a whole summary the bot's lower score leaves the file alone. In the other two cases the
    // kept score must be the one the bot has just printed.
    if (last == end.dump()) EXPECT_EQ(kept, 1'000'000);
    else EXPECT_EQ(bot.standardOutput.rfind("score=" + std::to_string(kept) + " ", 0), 0u) << bot.standardOutput;
  }
}

TEST_F(ReplayTest, TheMenuOffersWatchBestMatchOnlyWhileOneIsKept) {
  std::string press = WriteFile("watch.txt", "wait 1\nclick WatchBestButton\n");
  AppRun without = App("--headless --script " + press + " --prefs " + Prefs());
  // A click on a hidden button makes the script fail, and the run ends with exit code 3.
  EXPECT_EQ(without.exitCode, 3);
  EXPECT_NE(without.output.find("click WatchBestButton: the button is hidden"), std::string::npos) << without.output;

  // Any match that scores leaves a best match behind, which is what makes the button appear in the
  // next run.
  ASSERT_EQ(App("--headless --bot --seed 1 --prefs " + Prefs()).exitCode, 0);
  AppRun with = App("--headless --script " + press + " --prefs " + Prefs());
  EXPECT_EQ(with.exitCode, 0) << with.output;
  // Without a window the click is accepted and answered with this message, and the run still ends
  // well.
  EXPECT_NE(with.output.find("the best match is played back in the window of a game played by hand"), std::string::npos)
      << with.output;
}

// The pieces the daily stream chose, in order, from a run's trace.
std::vector<int> DailyPieces(const std::string& trace) {
  // The trace holds one JSON object per line. A line without "kind" or "name" reads as null there
  // and is passed over, while a line that is not JSON throws. The piece is the event's first
  // argument.
  std::vector<int> pieces;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);)
    if (json j = json::parse(line); j["kind"] == "event" && j["name"] == "DailyChallenge.onDailyPiece") pieces.push_back(j["args"][0]);
  return pieces;
}

TEST_F(ReplayTest, DailyMatchesOfOneDateGetTheSamePiecesWhateverTheTimingAndOtherDatesOthers) {
  // Plays one scripted daily match and returns its pieces. Script and trace are named by date and
  // seed, as in "2026-05-01_7", so the three plays do not overwrite each other.
  auto play = [&](const std::string& date, int seed, const std::string& pause) {
    std::string name = date + "_" + std::to_string(seed);
    std::string script = WriteFile(name + ".txt", "clock " + date + "T09:30:00\nwait 1\nclick DailyButton\n"
                                                  "drop -1\nwait " + pause + "\ndrop 1\ndrop 0.5\nwait " + pause +
                                                  "\ndrop -0.5\ndrop 0\ndrop 1.5\n");
    // The store is removed so that one play cannot influence the next through anything saved.
    fs::remove(Prefs());
    std::string trace = Replay(name + ".jsonl");
    AppRun run = App("--headless --seed " + std::to_string(seed) + " --script " + script + " --prefs " + Prefs() + " --trace " + trace);
    // ASSERT returns without a value and so cannot stand in a lambda that returns one; EXPECT can.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return DailyPieces(trace);
  };
  std::vector<int> first = play("2026-05-01", 1, "0.1");
  // Same date as the first play, but another seed and longer pauses; the third play differs from
  // the first in its date alone.
  std::vector<int> again = play("2026-05-01", 7, "1.7");
  std::vector<int> nextDay = play("2026-05-02", 1, "0.1");
  // Six drops need at least seven pieces, one more than was dropped. The check also keeps two
  // empty lists from passing as equal.
  ASSERT_GE(first.size(), 7u);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, nextDay);
}

TEST_F(ReplayTest, VerifyPrintsTheScoreMergesAndDateATrueReplayMakesAndRefusesATamperedOne) {
  AppRun recorded = App("--headless --bot --daily --seed 5 --prefs " + Prefs() + " --record " + Replay());
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  json end = json::parse(Lines(Replay()).back())["end"];
  // The claimed score below is twice this one, and twice 0 would be no change.
  ASSERT_GT(end["score"].get<int>(), 0);

  AppRun verified = App("verify " + Replay());
  ASSERT_EQ(verified.exitCode, 0) << verified.output;
  std::string summary = RecordedSummary(Replay());
  // The summary loses its newline here because the date follows on the same line.
  EXPECT_EQ(verified.standardOutput.rfind(summary.substr(0, summary.size() - 1) + " date=", 0), 0u) << verified.standardOutput;
  // " date=" with a ten-character date adds 16 characters, as many as the sample text, and the
  // summary's own newline is counted already. Together with the check above this leaves no room
  // for further output.
  EXPECT_EQ(verified.standardOutput.size(), summary.size() + std::string("date=YYYY-MM-DD ").size()) << verified.standardOutput;
  // The day's best daily score and its replay are kept.
  std::string date = verified.standardOutput.substr(verified.standardOutput.find("date=") + 5, 10);
  // The file's name is built from the date verify printed, so both must mean the same day.
  EXPECT_TRUE(fs::exists(dir_ / "player" / ("daily-" + date + ".replay")));

  // A claimed score the recording does not make is refused.
  std::vector<std::string> lines = Lines(Replay());
  json claimed = json::parse(lines.back());
  claimed["end"]["score"] = end["score"].get<int>() * 2;
  lines.back() = claimed.dump();
  AppRun refused = App("verify " + WriteFile("claimed.replay", Joined(lines)));
  EXPECT_EQ(refused.exitCode, 3);
  // A refused replay prints no score, so a caller reading standard output cannot take the claimed
  // one for a result.
  EXPECT_EQ(refused.standardOutput, "");
}

}  // namespace

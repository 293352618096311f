/*
 * Exercises a leaderboard that keeps its scores in a local JSON file. Scores go in through a
 * helper that turns the callback into a return value, and come back out through a second object
 * opened on the same path, which shows they reached the disk. The order matters: a board accepts
 * scores only after Authenticate.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/services/LocalLeaderboard.h"
#include "ServicesTestSupport.h"

namespace engine {
namespace {

const std::string kBoard = "com.mergedrop.best";

// Reports and returns what `done` said.
bool Report(LeaderboardService& board, const std::string& id, int score) {
  bool result = false;
  int calls = 0;
  board.ReportScore(id, score, [&](bool ok) {
    result = ok;
    ++calls;
  });
  // The callback must run exactly once before ReportScore returns; it holds references to these
  // locals, so a later call would write to a dead stack frame.
  EXPECT_EQ(calls, 1);
  return result;
}

TEST(LocalLeaderboardTest, BestScoresSurviveARestartHighestFirstAndCapped) {
  ScratchDir dir;
  const auto file = dir / "data/leaderboard.json";
  {
    LocalLeaderboard board(file);
    bool signedIn = false;
    board.Authenticate([&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(signedIn);
    // Twelve scores go in and ten are kept, so 5 and 1 drop out. Reporting still succeeds for a
    // score that does not make the list.
    for (int score : {50, 200, 100, 5, 60, 70, 80, 90, 110, 120, 130, 1}) EXPECT_TRUE(Report(board, kBoard, score));
    EXPECT_TRUE(Report(board, "other", 9));
  }
  // This board never signs in: reading scores does not need it.
  LocalLeaderboard again(file);
  const std::vector<int> best = {200, 130, 120, 110, 100, 90, 80, 70, 60, 50};
  EXPECT_EQ(again.BestScores(kBoard), best);
  EXPECT_EQ(again.BestScores("other"), std::vector<int>{9});
  EXPECT_TRUE(again.BestScores("never").empty());
}

TEST(LocalLeaderboardTest, RefusesScoresWithoutSignInOrBoard) {
  Runtime runtime;  // hears the log lines
  LocalLeaderboard board;
  LogCapture log;
  EXPECT_FALSE(Report(board, kBoard, 10));
  EXPECT_EQ(CountLogLines(log, "not signed in"), 1);
  board.Authenticate({});
  // Signed in now, so the empty board id alone is the reason for refusal.
  EXPECT_FALSE(Report(board, "", 10));
  EXPECT_TRUE(board.BestScores(kBoard).empty());
}

TEST(LocalLeaderboardTest, DamagedFileIsMovedAsideAndFailedSavesAreReported) {
  Runtime runtime;  // hears the log lines
  ScratchDir dir;
  const auto file = dir / "leaderboard.json";
  // Each text breaks a different rule: a score that is not a number, a root that is not an object,
  // broken JSON, and a number too large for a 32-bit int.
  for (const std::string damaged : {"{\"leaderboards\": {\"a\": [1, \"x\"]}}", "[1, 2]", "{not json",
                                    "{\"leaderboards\": {\"a\": [99999999999]}}"}) {
    SCOPED_TRACE(damaged);
    WriteText(file, damaged);
    LogCapture log;
    LocalLeaderboard board(file);
    // The file is read in the constructor, so the log line is there before any other call.
    EXPECT_EQ(CountLogLines(log, "is ignored"), 1);
    // The old copy stays between rounds, so each move has to replace the one before it.
    EXPECT_EQ(ReadText(dir / "leaderboard.json.corrupt"), damaged);
    board.Authenticate({});
    EXPECT_TRUE(Report(board, kBoard, 3));
    EXPECT_EQ(LocalLeaderboard(file).BestScores(kBoard), std::vector<int>{3});
    std::filesystem::remove(file);
  }

  WriteText(dir / "plain-file", "");
  // The parent is a plain file, so no folder can be made there and the save must fail.
  LocalLeaderboard unwritable(dir / "plain-file/leaderboard.json");
  unwritable.Authenticate({});
  LogCapture log;
  EXPECT_FALSE(Report(unwritable, kBoard, 3));
  EXPECT_EQ(CountLogLines(log, "cannot write"), 1);
}

TEST(LocalLeaderboardTest, ShowOpensTheScreenOfThatBoard) {
  LocalLeaderboard board;
  EXPECT_FALSE(board.screenOpen());
  board.ShowLeaderboard(kBoard);
  EXPECT_TRUE(board.screenOpen());
  EXPECT_EQ(board.screenLeaderboardId(), kBoard);
  board.CloseScreen();
  EXPECT_FALSE(board.screenOpen());
}

}  // namespace
}  // namespace engine

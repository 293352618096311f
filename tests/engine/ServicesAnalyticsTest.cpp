/*
 * Sends progression events to two analytics sinks, one writing a file and one keeping them in
 * memory, and compares what each kept with what was sent. The file tests read the result back from
 * disk, so they cover the format as well as the call. Bad input and a bad path must show up as one
 * log line, not as an exception.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/FileAnalytics.h"
#include "ServicesTestSupport.h"

namespace engine {
namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::istringstream text(ReadText(path));
  // The parser throws on a blank or cut-off line, so such a line fails the test instead of being
  // skipped.
  for (std::string line; std::getline(text, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(FileAnalyticsTest, AppendsOneJsonLinePerEventAcrossRuns) {
  Runtime runtime;  // hears the log lines
  ScratchDir dir;
  // The folder does not exist yet, so the sink has to create it.
  const auto path = dir / "not-yet/analytics.jsonl";
  {
    FileAnalytics analytics(path);
    analytics.Initialize();
    analytics.Initialize();  // the start component may ask again
    analytics.AddProgressionEvent(ProgressionStatus::Start, "Game");
    LogCapture log;
    analytics.AddProgressionEvent(ProgressionStatus::Complete, "");
    EXPECT_EQ(CountLogLines(log, "without a name"), 1);
  }
  FileAnalytics nextRun(path);
  // This run never calls Initialize, which is why only one session_start is expected.
  nextRun.AddProgressionEvent(ProgressionStatus::Fail, "Game \"2\"", 1234);

  const std::vector<nlohmann::json> expected = {
      {{"event", "session_start"}},
      {{"event", "progression"}, {"status", "start"}, {"progression", "Game"}},
      {{"event", "progression"}, {"status", "fail"}, {"progression", "Game \"2\""}, {"score", 1234}},
  };
  EXPECT_EQ(Lines(path), expected);
}

TEST(FileAnalyticsTest, AnUnwritablePathIsReportedNotFatal) {
  Runtime runtime;  // hears the log lines
  ScratchDir dir;
  // A folder cannot be opened as a file, so the write fails.
  FileAnalytics analytics(dir.path());  // a folder
  LogCapture log;
  analytics.AddProgressionEvent(ProgressionStatus::Start, "Game");
  EXPECT_EQ(CountLogLines(log, "cannot write"), 1);
}

TEST(RecordingAnalyticsTest, KeepsWhatTheGameSent) {
  RecordingAnalytics analytics;
  EXPECT_FALSE(analytics.initialized());
  analytics.Initialize();
  analytics.AddProgressionEvent(ProgressionStatus::Start, "Game");
  analytics.AddProgressionEvent(ProgressionStatus::Fail, "Game", 7);
  EXPECT_TRUE(analytics.initialized());
  // A missing score stays nullopt and is not turned into 0.
  EXPECT_EQ(analytics.events(), (std::vector<ProgressionEvent>{{ProgressionStatus::Start, "Game", std::nullopt},
                                                                {ProgressionStatus::Fail, "Game", 7}}));
}

}  // namespace
}  // namespace engine

// The shipped task list, and how a wrong task file is reported.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/content/ContentReader.h"
#include "game/content/GameContent.h"
#include "game/content/TaskContent.h"
#include "game/scenes/TaskScene.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Counted from the shipped content, so a mode added there is automatically expected to have tasks
// of its own.
int ModeCount() { return static_cast<int>(LoadGameContent(ContentDirectory()).modes.size()); }

TEST(TaskContentTest, EveryIdTheGameReportsHasTasksWhoseTiersRiseInGoal) {
  std::vector<ReportedTaskId> reported = ReportedTaskIds(ModeCount());
  std::vector<TaskContent> tasks = LoadTaskContent(ContentDirectory(), reported);
  for (const ReportedTaskId& r : reported) {
    // Starting at 0 makes the first goal at least 1. After that each tier must be strictly higher
    // in list order: goals 3, 5, 5 would fail at the third.
    int previousGoal = 0;
    int tiers = 0;
    for (const TaskContent& t : tasks) {
      if (t.id != r.id) continue;
      EXPECT_GT(t.goal, previousGoal) << t.title;
      EXPECT_GT(t.reward, 0) << t.title;
      previousGoal = t.goal;
      ++tiers;
    }
    // Without this count, an id that has no tasks would pass, as the inner loop would check
    // nothing.
    EXPECT_GT(tiers, 0) << "no task for \"" << r.id << "\"";
  }
}

TEST(TaskContentTest, WrongTasksAreReportedWithTheFileTheJsonPathAndTheReason) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  fs::path dir = fs::temp_directory_path() / ("mergedrop_task_content_" + std::to_string(getpid()));
  struct Case {
    std::function<void(json&)> change;
    const char* says;
  };
  // Each change breaks one thing in the shipped list, so the indexes and quoted titles depend on
  // tasks.json; reordering its tasks means adjusting these rows. Limits are tested just past the
  // edge: 41 letters against 40, and a goal of 0 against a minimum of 1.
  const Case cases[] = {
      {[](json& j) { j["tasks"][1]["id"] = "matches"; }, "/tasks/1/id: the game reports no task id \"matches\""},
      {[](json& j) { j["tasks"][0]["tiers"][0]["goal"] = 2; },
       "/tasks/0/tiers/0/goal: reports on \"any\" bring a task to 1 at most, so a goal of 2 is never reached"},
      {[](json& j) { j["tasks"][2]["tiers"][1]["title"] = "Warm-up"; },
       "/tasks/2/tiers/1/title: \"Warm-up\" is already the title at /tasks/1/tiers/0/title; tasks with one title would "
       "share their stored progress"},
      {[](json& j) { j["tasks"][1]["tiers"][0]["title"] = "  "; }, "/tasks/1/tiers/0/title: must not be empty"},
      {[](json& j) { j["tasks"][1]["tiers"][0].erase("description"); }, "/tasks/1/tiers/0/description: missing"},
      {[](json& j) { j["tasks"][1]["tiers"][0]["goal"] = 0; }, "/tasks/1/tiers/0/goal: 0 is outside 1..2147483647"},
      {[](json& j) { j["tasks"][1]["tiers"][0]["reward"] = -5; }, "/tasks/1/tiers/0/reward: -5 is outside 0..1000000"},
      {[](json& j) { j["tasks"][1]["tiers"][0]["showProgressBar"] = "yes"; },
       "/tasks/1/tiers/0/showProgressBar: expected true or false"},
      {[](json& j) { j["tasks"][1]["icon"] = "medal"; }, "/tasks/1/icon: no icon named \"medal\""},
      {[](json& j) { j["tasks"][1]["tiers"] = json::array(); }, "/tasks/1/tiers: needs 1 to 16 tiers, not 0"},
      {[](json& j) { j["tasks"][1]["tiers"][0]["title"] = std::string(41, 'a'); },
       "/tasks/1/tiers/0/title: \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\" is longer than 40 characters"},
      {[](json& j) { j["tasks"][1]["tiers"][0]["rewards"] = 5; },
       "/tasks/1/tiers/0/rewards: not a known key (known: title, description, goal, reward, showProgressBar)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Parsed afresh for each case, so one case's damage does not carry over into the next.
    json j = json::parse(std::ifstream(ContentDirectory() / "tasks.json"));
    c.change(j);
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir / "tasks.json") << j.dump(2);
    // Stays in place when loading succeeds, so a mistake that goes unnoticed fails the search
    // below with a readable message.
    std::string error = "no error";
    try {
      LoadTaskContent(dir, ReportedTaskIds(ModeCount()));
    } catch (const ContentError& e) {
      error = e.what();
    }
    // The message must give the full file path, then the JSON path and the reason.
    EXPECT_NE(error.find((dir / "tasks.json").string() + ": " + c.says), std::string::npos) << error;
  }
  fs::remove_all(dir);
}

TEST(TaskContentTest, TaskIdsMatchLetterByLetterWithoutRegardToCase) {
  EXPECT_TRUE(SameTaskId("points7", "POINTS7"));
  EXPECT_TRUE(SameTaskId("Coin", "coin"));
  EXPECT_FALSE(SameTaskId("points", "points7"));
  // The whole id has to match; a shared beginning is not enough, or mode1 would also collect the
  // reports of mode10.
  EXPECT_FALSE(SameTaskId("mode1", "mode10"));
  // A task id written in other letter case in the file still names the reports it hears.
  std::vector<ReportedTaskId> reported = {{"shake", 9}};
  fs::path dir = fs::temp_directory_path() / ("mergedrop_task_case_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The goal of 9 equals the 9 given with the reported id, the most its reports can bring, so the
  // list is accepted.
  std::ofstream(dir / "tasks.json") << R"({"tasks": [{"id": "Shake", "icon": "shake", "tiers": [
      {"title": "Shaker", "description": "Shake", "goal": 9, "reward": 1}]}]})";
  // The loaded task keeps the spelling of its file, so later lookups must also ignore case.
  EXPECT_EQ(LoadTaskContent(dir, reported).at(0).id, "Shake");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game

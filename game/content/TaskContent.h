#pragma once
// The tasks of the tasks panel (content/tasks.json), in panel order. Tasks come in groups that
// share a task id, one task per tier; every task has a title of its own, because the title is
// also the prefix of the task's stored keys.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class TaskIcon { Coin, Puzzle, Shake, Revive, Hammer, Play, Star, Crown, Trophy };

struct TaskContent {
  std::string title;
  std::string description;
  std::string id;  // the task id the game's reports name
  TaskIcon icon = TaskIcon::Star;
  int goal = 1;
  int reward = 0;  // coins paid when the task is claimed
  bool showProgressBar = true;
};

// A task id the game reports, and the highest progress its reports can bring a task to (reports
// that only say "it happened" raise a task to 1 at most).
struct ReportedTaskId {
  std::string id;
  int reachable;
};

// Reports reach a task whose id equals theirs, letter by letter without regard to case.
bool SameTaskId(std::string_view a, std::string_view b);

struct ContentFiles;

// Reads tasks.json from `files`, touching nothing else. Every task's id must be one of
// `reported` (letter case aside, as reports match) and its goal within what that id's reports
// can reach, so no task waits for a report that never comes. Throws ContentError naming the
// file, the JSON path and the reason.
std::vector<TaskContent> ReadTaskContent(const ContentFiles& files, const std::vector<ReportedTaskId>& reported);

// The same from tasks.json in `directory`.
std::vector<TaskContent> LoadTaskContent(const std::filesystem::path& directory,
                                         const std::vector<ReportedTaskId>& reported);

}  // namespace game

/*
 * Flattens the task groups of tasks.json into one list of TaskContent, a task per tier, in file
 * order. Each group's id must match one of the ids in `reported`, and that entry also limits how
 * high the tiers' goals may be. IconOf and Words check the single values, and any failure throws,
 * so no partial list is returned.
 */
#include "game/content/TaskContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>

#include "game/content/ContentReader.h"

namespace game {

namespace {

constexpr int kLargestReward = 1000000;
// Each task is a row of the tasks panel's list and a few stored keys.
constexpr size_t kMostGroups = 100;
constexpr size_t kMostTiers = 16;
// The title fills one line of a row and of the notification card, the description two.
constexpr size_t kLongestTitle = 40;
constexpr size_t kLongestDescription = 120;

TaskIcon IconOf(const ContentNode& node) {
  // A new icon has to be added here and to the list in the message below.
  static const std::map<std::string, TaskIcon> kIcons = {
      {"coin", TaskIcon::Coin},   {"puzzle", TaskIcon::Puzzle}, {"shake", TaskIcon::Shake},
      {"revive", TaskIcon::Revive}, {"hammer", TaskIcon::Hammer}, {"play", TaskIcon::Play},
      {"star", TaskIcon::Star},   {"crown", TaskIcon::Crown},   {"trophy", TaskIcon::Trophy}};
  std::string name = node.String();
  auto it = kIcons.find(name);
  if (it == kIcons.end())
    node.Fail(fmt::format("no icon named {} (coin, puzzle, shake, revive, hammer, play, star, crown, trophy)", Shown(name)));
  return it->second;
}

std::string Words(const ContentNode& node, size_t longest) {
  std::string text = node.String();
  // True for an empty text as well as for one of spaces only. The text itself is returned
  // untrimmed.
  if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }))
    node.Fail("must not be empty");
  if (text.size() > longest) node.Fail(fmt::format("{} is longer than {} characters", Shown(text), longest));
  return text;
}

}  // namespace

// Compares ids without regard to case, so "Merge" equals "merge". The sizes are compared first
// because std::equal reads as many characters from `b` as `a` has. The casts matter because
// tolower is undefined for negative char values.
bool SameTaskId(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::vector<TaskContent> ReadTaskContent(const ContentFiles& files, const std::vector<ReportedTaskId>& reported) {
  std::vector<TaskContent> tasks;
  files.Read("tasks.json", [&](const ContentNode& root) {
    root.Object({"tasks"});
    std::map<std::string, std::string> titles;  // title -> where it was first used
    for (const ContentNode& group : root["tasks"].Items(0, kMostGroups, "task groups")) {
      group.Object({"id", "icon", "tiers"});
      ContentNode idNode = group["id"];
      std::string id = idNode.String();
      // `rule` points into `reported` and is used again for every tier's goal.
      auto rule = std::find_if(reported.begin(), reported.end(), [&](const ReportedTaskId& r) { return SameTaskId(r.id, id); });
      if (rule == reported.end()) idNode.Fail(fmt::format("the game reports no task id {}", Shown(id)));
      TaskIcon icon = IconOf(group["icon"]);
      // Tiers share the group's id and icon: a group with three tiers gives three tasks of one id.
      for (const ContentNode& tier : group["tiers"].Items(1, kMostTiers, "tiers")) {
        tier.Object({"title", "description", "goal", "reward", "showProgressBar"});
        TaskContent t;
        ContentNode titleNode = tier["title"];
        t.title = Words(titleNode, kLongestTitle);
        // emplace leaves an existing entry alone, so `it` still holds the path of the first use
        // for the message. The map spans all groups, so titles must differ across the whole file.
        if (auto [it, fresh] = titles.emplace(t.title, titleNode.path()); !fresh)
          titleNode.Fail(fmt::format("\"{}\" is already the title at {}; tasks with one title would share their stored progress",
                                     t.title, it->second));
        t.description = Words(tier["description"], kLongestDescription);
        // Kept as the file spells it, which may differ in case from the reported id; compare it
        // with SameTaskId, not ==.
        t.id = id;
        t.icon = icon;
        t.goal = tier["goal"].Int(1, std::numeric_limits<int>::max());
        // The limit itself can be a goal: with `reachable` 50, a goal of 50 passes and 51 fails.
        if (t.goal > rule->reachable)
          tier["goal"].Fail(fmt::format("reports on \"{}\" bring a task to {} at most, so a goal of {} is never reached",
                                        rule->id, rule->reachable, t.goal));
        t.reward = tier["reward"].Int(0, kLargestReward);
        t.showProgressBar = tier.Bool("showProgressBar", true);
        tasks.push_back(std::move(t));
      }
    }
  });
  return tasks;
}

std::vector<TaskContent> LoadTaskContent(const std::filesystem::path& directory,
                                         const std::vector<ReportedTaskId>& reported) {
  return ReadTaskContent(ContentFiles::FromDirectory(directory, {"tasks.json"}), reported);
}

}  // namespace game

/*
 * Keeps the score lists in a map and mirrors them to one file. The constructor loads that file
 * once; from then on the map is what callers read, and a report that changes a list rewrites the
 * whole file. Loading is all or nothing: a single unusable entry rejects the table, and the file
 * is renamed out of the way so that a later save does not replace it. Reports are refused until
 * Authenticate has been called.
 */
#include "engine/services/LocalLeaderboard.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

using ScoreTable = std::map<std::string, std::vector<int>>;

// Sorts highest first and cuts the tail; equal scores each take a place. With ten scores held, an
// eleventh that is the lowest is the one dropped.
void KeepBest(std::vector<int>& scores) {
  std::sort(scores.begin(), scores.end(), std::greater<>());
  if (scores.size() > LocalLeaderboard::kMaxScores) scores.resize(LocalLeaderboard::kMaxScores);
}

// The table in `text`, or nothing when the text is not one this class wrote.
std::optional<ScoreTable> ParseTable(const std::string& text) {
  // With exceptions off, malformed text gives a discarded value, which the object check below
  // turns down.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object() || !root.contains("leaderboards") || !root["leaderboards"].is_object()) return std::nullopt;
  ScoreTable table;
  for (const auto& [id, list] : root["leaderboards"].items()) {
    if (!list.is_array()) return std::nullopt;
    std::vector<int>& scores = table[id];
    for (const auto& value : list) {
      if (!value.is_number_integer()) return std::nullopt;
      const auto score = value.get<long long>();
      // Checked in the wider type before narrowing: 3000000000 rejects the table instead of
      // wrapping to another score.
      if (score < std::numeric_limits<int>::min() || score > std::numeric_limits<int>::max()) return std::nullopt;
      scores.push_back(static_cast<int>(score));
    }
    // Restores order and length, which the text need not respect.
    KeepBest(scores);
  }
  return table;
}

}  // namespace

LocalLeaderboard::LocalLeaderboard(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) Load();
}

void LocalLeaderboard::Authenticate(std::function<void(bool success)> done) {
  authenticated_ = true;
  if (done) done(true);
}

void LocalLeaderboard::ReportScore(const std::string& leaderboardId, int score, std::function<void(bool success)> done) {
  bool reported = false;
  if (!authenticated_) {
    Log::Warning("Leaderboard: score {} not reported, the player is not signed in", score);
  } else if (leaderboardId.empty()) {
    Log::Warning("Leaderboard: score {} not reported, no leaderboard named", score);
  } else {
    std::vector<int>& scores = scores_[leaderboardId];
    // The copy tells whether the score made the list. Reporting 40 to a full list whose lowest is
    // 50 appends it, sorts it last and cuts it, so the lists match and success is given without a
    // write.
    const std::vector<int> before = scores;
    scores.push_back(score);
    KeepBest(scores);
    reported = scores == before || Save();
  }
  if (done) done(reported);
}

void LocalLeaderboard::ShowLeaderboard(const std::string& leaderboardId) {
  screenOpen_ = true;
  screenLeaderboardId_ = leaderboardId;
}

std::vector<int> LocalLeaderboard::BestScores(const std::string& leaderboardId) const {
  auto found = scores_.find(leaderboardId);
  return found == scores_.end() ? std::vector<int>{} : found->second;
}

void LocalLeaderboard::Load() {
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return;
  if (!std::filesystem::is_regular_file(file_, error)) {
    // Not ours to move; every save will fail and say so.
    Log::Warning("Leaderboard: {} is not a file; scores are kept in memory only", file_.string());
    return;
  }
  std::string problem;
  const std::uintmax_t size = std::filesystem::file_size(file_, error);
  if (error) {
    problem = error.message();
  } else if (size > kMaxFileBytes) {
    problem = "it is larger than " + std::to_string(kMaxFileBytes) + " bytes";
  } else {
    // A file that cannot be opened leaves the text empty, which fails to parse and is moved aside
    // as well.
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (auto table = ParseTable(text.str())) {
      scores_ = std::move(*table);
      return;
    }
    problem = "it does not hold leaderboards";
  }
  const std::filesystem::path aside = file_.string() + ".corrupt";
  // Replaces an earlier .corrupt file, so only the latest is kept.
  std::filesystem::rename(file_, aside, error);
  if (error) {
    Log::Warning("Leaderboard: {} is ignored ({}) and could not be moved aside: {}", file_.string(), problem, error.message());
  } else {
    Log::Warning("Leaderboard: {} is ignored ({}); kept as {}", file_.string(), problem, aside.string());
  }
}

bool LocalLeaderboard::Save() const {
  if (file_.empty()) return true;
  nlohmann::json boards = nlohmann::json::object();
  for (const auto& [id, scores] : scores_) boards[id] = scores;
  const nlohmann::json root = {{"leaderboards", boards}};

  // Written beside the file and renamed over it, so a crash leaves the old or the new table.
  std::error_code error;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
  const std::filesystem::path temporary = file_.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // Invalid UTF-8 in an id is replaced instead of making dump throw.
    out << root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Pushes buffered bytes out so that a failed write shows here, before the rename replaces the
    // old table.
    out.flush();
    if (!out) {
      Log::Error("Leaderboard: cannot write {}", temporary.string());
      return false;
    }
  }
  std::filesystem::rename(temporary, file_, error);
  if (error) {
    Log::Error("Leaderboard: cannot replace {}: {}", file_.string(), error.message());
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace engine

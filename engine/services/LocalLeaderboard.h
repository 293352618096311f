#pragma once
// Leaderboards kept on this machine: the best scores of each leaderboard, highest first, in a
// small JSON file ({"leaderboards": {"<id>": [900, 450]}}). The sign-in always succeeds and
// completion callbacks run before the call returns. The UI draws the screen that
// ShowLeaderboard opens from screenOpen / screenLeaderboardId / BestScores.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/services/LeaderboardService.h"

namespace engine {

class LocalLeaderboard : public LeaderboardService {
 public:
  static constexpr std::size_t kMaxScores = 10;
  // Anything larger is not a file this class wrote.
  static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

  // Reads `file` when it exists; a damaged one is moved aside (to <file>.corrupt) and the
  // leaderboards start empty. An empty path keeps the scores in memory only.
  explicit LocalLeaderboard(std::filesystem::path file = {});

  void Authenticate(std::function<void(bool success)> done) override;
  bool isAuthenticated() const override { return authenticated_; }
  // Kept when it makes the best kMaxScores; `done` gets false when the file cannot be written
  // (the score stays in memory and goes out with the next save).
  void ReportScore(const std::string& leaderboardId, int score, std::function<void(bool success)> done) override;
  void ShowLeaderboard(const std::string& leaderboardId) override;

  std::vector<int> BestScores(const std::string& leaderboardId) const;
  bool screenOpen() const { return screenOpen_; }
  const std::string& screenLeaderboardId() const { return screenLeaderboardId_; }
  void CloseScreen() { screenOpen_ = false; }

 private:
  void Load();
  bool Save() const;

  std::filesystem::path file_;
  std::map<std::string, std::vector<int>> scores_;
  bool authenticated_ = false;
  bool screenOpen_ = false;
  std::string screenLeaderboardId_;
};

}  // namespace engine

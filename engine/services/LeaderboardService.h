#pragma once
// The platform game service's leaderboards.
#include <functional>
#include <string>

namespace engine {

class LeaderboardService {
 public:
  LeaderboardService() = default;
  LeaderboardService(const LeaderboardService&) = delete;
  LeaderboardService& operator=(const LeaderboardService&) = delete;
  virtual ~LeaderboardService() = default;

  // Signs the player in; `done` (may be empty) gets whether it worked.
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  virtual bool isAuthenticated() const = 0;
  // Sends one score; `done` (may be empty) gets whether the service kept it. Needs a sign-in.
  virtual void ReportScore(const std::string& leaderboardId, int score, std::function<void(bool success)> done) = 0;
  // Opens the service's screen of that leaderboard.
  virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
};

}  // namespace engine

#pragma once
// The platform game service's leaderboard as the match sees it: its screen, and the final score
// of every match. The game never signs in, so no score leaves the device.
#include <string>

#include "engine/core/Component.h"

namespace game {

class LeaderBoard : public engine::Behaviour<LeaderBoard> {
 public:
  static inline LeaderBoard* Instance = nullptr;

  // The service's identifier of the game's leaderboard (a setting of the build).
  std::string leaderid = "com.mergedrop.leaderboard.bestscore";

  void Awake() override;
  void OnDestroy() override;

  void ShowLeaderBoard();
  // The score of a lost match; sent only to a service the player is signed in to.
  void ReportHighScore(int score);
  // The end of a sign-in: the leaderboard is then the one named by leaderid.
  void ProcessAuthentication(bool success);
  static void HighScoreCheck(bool result);

 private:
  std::string signedInLeaderboard_;
};

}  // namespace game

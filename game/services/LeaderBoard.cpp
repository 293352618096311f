/*
 * Passes the leaderboard screen and match scores on to the platform service. Showing the screen
 * has no condition here, while a score goes out only once ProcessAuthentication has recorded a
 * successful sign-in.
 */
#include "game/services/LeaderBoard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/Services.h"

namespace game {

void LeaderBoard::Awake() { engine::ClaimInstance(Instance, this); }

void LeaderBoard::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void LeaderBoard::ShowLeaderBoard() { engine::Runtime::Current().services().leaderboard().ShowLeaderboard(leaderid); }

void LeaderBoard::ReportHighScore(int score) {
  engine::LeaderboardService& service = engine::Runtime::Current().services().leaderboard();
  // Needs both an identifier stored by a successful sign-in and a service still authenticated at
  // this moment.
  if (signedInLeaderboard_.empty() || !service.isAuthenticated()) return;
  service.ReportScore(signedInLeaderboard_, score, &LeaderBoard::HighScoreCheck);
}

void LeaderBoard::ProcessAuthentication(bool success) {
  if (success) signedInLeaderboard_ = leaderid;
}

void LeaderBoard::HighScoreCheck(bool) {}

}  // namespace game

/*
 * Checks that loading the game scene initializes analytics, that a menu action opens the
 * leaderboard screen, and that match scores are submitted only after the game's own sign-in. The
 * fixture installs both services before a test loads the scene, then reads the outcome back from
 * them through raw pointers.
 */
#include <gtest/gtest.h>

#include "engine/services/FileAnalytics.h"
#include "engine/services/LocalLeaderboard.h"
#include "game/scenes/Actions.h"
#include "game/services/LeaderBoard.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

class PlatformServicesTest : public ShellTest {
 protected:
  PlatformServicesTest() {
    auto owned = std::make_unique<engine::LocalLeaderboard>();
    // The pointer is taken before the move: afterwards the runtime owns the service and the local
    // unique_ptr is null.
    leaderboard = owned.get();
    runtime.services().SetLeaderboard(std::move(owned));
    auto analyticsOwned = std::make_unique<engine::RecordingAnalytics>();
    analytics = analyticsOwned.get();
    runtime.services().SetAnalytics(std::move(analyticsOwned));
  }
  engine::LocalLeaderboard* leaderboard = nullptr;
  engine::RecordingAnalytics* analytics = nullptr;
};

TEST_F(PlatformServicesTest, TheGameSceneStartsAnalyticsAndOpensTheLeaderboardFromTheMenu) {
  LoadGameScene();
  EXPECT_TRUE(analytics->initialized());
  ASSERT_NE(LeaderBoard::Instance, nullptr);
  std::string error;
  ASSERT_TRUE(Actions().Invoke("UIManager.ShowLeaderBoard", {}, error)) << error;
  EXPECT_TRUE(leaderboard->screenOpen());
  EXPECT_EQ(leaderboard->screenLeaderboardId(), LeaderBoard::Instance->leaderid);
}

TEST_F(PlatformServicesTest, AMatchScoreLeavesTheDeviceOnlyAfterASignIn) {
  LoadGameScene();
  LeaderBoard::Instance->ReportHighScore(300);
  // Signing in on the service directly is not enough; the 400 is still held back until LeaderBoard
  // itself hears ProcessAuthentication(true).
  leaderboard->Authenticate({});
  LeaderBoard::Instance->ReportHighScore(400);
  EXPECT_TRUE(leaderboard->BestScores(LeaderBoard::Instance->leaderid).empty()) << "never signed in through the game";
  LeaderBoard::Instance->ProcessAuthentication(true);
  LeaderBoard::Instance->ReportHighScore(500);
  // The list holds 500 alone, with no entry for the 300 and 400 reported earlier.
  EXPECT_EQ(leaderboard->BestScores(LeaderBoard::Instance->leaderid), std::vector<int>{500});
}

}  // namespace
}  // namespace game

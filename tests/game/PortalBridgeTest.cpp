// The web portal's bridge: breaks mute what the player left on and unmute it again, a rewarded
// break grants or cancels the booster, and the portal edition starts every run in its mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/match/GameManager.h"
#include "game/shell/VexoSdkScript.h"
#include "game/sound/AudioOnOff.h"
#include "tests/game/AppRunner.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

class PortalBridgeTest : public ShellTest {
 protected:
  // Enters through the loader scene and allows at most 120 frames for the game scene to become
  // active, so a stuck load fails the assertion instead of looping forever. The singletons are
  // asserted here because the helpers and tests dereference them unchecked.
  void SetUp() override {
    runtime.scenes().LoadScene(kLoaderSceneIndex);
    for (int i = 0; i < 120 && runtime.scenes().activeBuildIndex() != kGameSceneIndex; ++i) Frames(1);
    ASSERT_EQ(runtime.scenes().activeBuildIndex(), kGameSceneIndex);
    Seconds(1);
    ASSERT_NE(VexoSdkScript::Instance, nullptr);
    ASSERT_NE(AudioOnOff::Instance, nullptr);
  }
  // The bridge answers with an error text that is empty on success, so every step also checks that
  // its handler accepted the call. An absent reward flag is distinct from false, which means that
  // the break ended without a reward.
  void Call(const std::string& handler, std::optional<bool> withReward = std::nullopt) {
    EXPECT_EQ(VexoSdkScript::Call(handler, withReward), "") << handler;
  }
  bool EffectsMuted() { return AudioOnOff::Instance->sounds->mute; }
  bool MusicMuted() { return AudioOnOff::Instance->bgMusic.Get()->mute; }
};

TEST_F(PortalBridgeTest, OnlyTheFirstCommercialBreakOfAMatchMutesAndEveryBreakEndUnmutes) {
  Call("commercialBreak");
  EXPECT_FALSE(EffectsMuted()) << "no match has started";
  Call("GameStart");
  // GameStart allows one muting break. This one uses it up, so the next commercialBreak in the
  // same match leaves the sound on, and its completion is still accepted.
  Call("commercialBreak");
  EXPECT_TRUE(EffectsMuted());
  EXPECT_TRUE(MusicMuted());
  Call("commercialBreakComplete");
  EXPECT_FALSE(EffectsMuted());
  Call("commercialBreak");
  EXPECT_FALSE(EffectsMuted()) << "the second break of the match";
  Call("commercialBreakComplete");
  EXPECT_FALSE(MusicMuted());

  // Going home ends the match for the bridge; the modes' break mutes whatever the state.
  Call("GameStart");
  // The new GameStart would allow another muting break, but BackHome withdraws it before the break
  // arrives.
  Call("BackHome");
  Call("commercialBreak");
  EXPECT_FALSE(EffectsMuted());
  Call("commercialBreakModes");
  EXPECT_TRUE(EffectsMuted());
  Call("commercialBreakComplete");
  EXPECT_FALSE(EffectsMuted());
}

TEST_F(PortalBridgeTest, ABreakLeavesAChannelThePlayerSwitchedOffMuted) {
  AudioOnOff::Instance->SoundButtonClickked();
  Call("rewardedBreakRevive");
  EXPECT_TRUE(MusicMuted());
  // Ending a break restores the player's choice for each channel: music comes back, while the
  // effects switched off with the button stay muted.
  Call("rewardedBreakReviveComplete", false);
  EXPECT_FALSE(MusicMuted());
  EXPECT_TRUE(EffectsMuted());
}

TEST_F(PortalBridgeTest, ARewardedShakeBreakGrantsTheShakeOrCancelsTheRequest) {
  GameManager& match = *GameManager::instance;
  std::vector<std::string> journal;
  auto shake = GameManager::onShake.Subscribe([&] { journal.push_back("shake"); });
  auto shakeOff = GameManager::onShakeOff.Subscribe([&] { journal.push_back("shake off"); });

  // Stands for a shake the player has asked for and not yet received. Completion with false clears
  // it and raises onShakeOff alone.
  match.shakeOn = true;
  Call("rewardedBreakShake");
  EXPECT_TRUE(EffectsMuted());
  Call("rewardedBreakShakeComplete", false);
  EXPECT_FALSE(EffectsMuted());
  EXPECT_FALSE(match.shakeOn) << "the pending request is cancelled";
  EXPECT_EQ(journal, std::vector<std::string>{"shake off"});

  journal.clear();
  // The test does not set shakeOn again, and completion with true raises onShake once, with no
  // shake off beside it.
  Call("rewardedBreakShake");
  Call("rewardedBreakShakeComplete", true);
  EXPECT_EQ(journal, std::vector<std::string>{"shake"});
}

TEST_F(PortalBridgeTest, ARewardedReviveBreakWithoutRewardClearsTheRequest) {
  GameManager& match = *GameManager::instance;
  match.reviveOn = true;
  // No rewardedBreakRevive comes first, so clearing the request does not depend on a break having
  // been opened.
  Call("rewardedBreakReviveComplete", false);
  EXPECT_FALSE(match.reviveOn);
}

// CheckCall returns the reason for a refusal: an unknown name, a flag left out, or a flag the
// handler does not take. GameStart would set interstitialOn, so its staying false shows that
// checking does not run the handler.
TEST_F(PortalBridgeTest, CallsAreCheckedByNameAndRewardFlag) {
  EXPECT_EQ(VexoSdkScript::CheckCall("commercialBreakNow", std::nullopt), "there is no portal handler 'commercialBreakNow'");
  EXPECT_EQ(VexoSdkScript::CheckCall("rewardedBreakShakeComplete", std::nullopt),
            "rewardedBreakShakeComplete needs the reward flag, true or false");
  EXPECT_EQ(VexoSdkScript::CheckCall("GameStart", true), "GameStart takes no reward flag");
  EXPECT_FALSE(VexoSdkScript::Instance->interstitialOn) << "a refused call runs nothing";
}

TEST_F(PortalBridgeTest, TheBridgeOutlivesTheSceneItCameIn) {
  VexoSdkScript* bridge = VexoSdkScript::Instance;
  Call("GameStart");
  // Loading the game scene again must not replace the bridge or reset it: the pointer stays the
  // same and the flag set by GameStart is still on.
  LoadGameScene();
  Frames(2);
  EXPECT_EQ(VexoSdkScript::Instance, bridge);
  EXPECT_TRUE(bridge->interstitialOn);
}

}  // namespace
}  // namespace game

namespace {

namespace fs = std::filesystem;

// Runs the application several times against one preferences file in a fresh folder, so the mode
// is judged by what each run stored.
TEST(PortalEditionTest, EveryStartOfThePortalEditionIsInItsModeAndScriptsCallTheBridgeByName) {
  fs::path dir = testing_app::TestFolder("mergedrop_portal_");
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string prefs = " --prefs " + (dir / "prefs.db").string();
  auto script = [&](const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // app starts. Every call overwrites the same file, so one run must finish before the next
    // script is written.
    std::ofstream(dir / "script.txt") << text;
    return " --script " + (dir / "script.txt").string();
  };
  auto storedMode = [&] { return testing_app::RunApp("prefs get Modes" + prefs).standardOutput; };

  // The plain run goes first and leaves 7 in storage, so the 5 read later shows that a portal
  // start replaces a mode already stored.
  ASSERT_EQ(testing_app::RunApp("--headless --frames 60" + prefs).exitCode, 0);
  EXPECT_EQ(storedMode(), "7\n");
  testing_app::AppRun portal = testing_app::RunApp(
      "--headless --portal" + prefs + script("wait 1\nportal GameStart\nportal commercialBreak\nportal commercialBreakComplete\n"));
  ASSERT_EQ(portal.exitCode, 0) << portal.output;
  EXPECT_NE(portal.standardError.find("Commercial break finished"), std::string::npos) << portal.output;
  EXPECT_EQ(storedMode(), "5\n");

  struct Refused {
    const char* line;
    const char* says;
  };
  // The cases cover a missing flag, an unreadable one, one the handler does not take, and an
  // unknown handler. These runs leave out --portal, and a bad portal line still ends the app with
  // exit code 2.
  for (const Refused& c : {Refused{"portal rewardedBreakShakeComplete", "needs the reward flag, true or false"},
                           Refused{"portal rewardedBreakShakeComplete yes", "the reward flag is true or false"},
                           Refused{"portal GameStart true", "GameStart takes no reward flag"},
                           Refused{"portal startBreak", "must be one of GameStart"}}) {
    testing_app::AppRun run = testing_app::RunApp("--headless" + prefs + script(std::string("wait 0.1\n") + c.line + "\n"));
    EXPECT_EQ(run.exitCode, 2) << c.line;
    EXPECT_NE(run.standardError.find(c.says), std::string::npos) << c.line << "\n" << run.output;
  }
  fs::remove_all(dir);
}

}  // namespace

/*
 * Follows the application from the loader scene into the game scene and on to the build world,
 * checking what the main menu settles on the way. Each test prepares preferences or a language
 * first, because the loader's first frame already reads them, then steps frames until the scene it
 * needs is active. The menu object leaves the loader scene and lives on through later loads, so
 * the tests reach its panels, cover and music through MainMenu::Instance.
 */
#include "game/shell/MainMenu.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/services/DeviceLanguage.h"
#include "game/match/GameManager.h"
#include "game/scenes/LoaderScene.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

class MainMenuTest : public ShellTest {
 protected:
  // The recording mixer goes in before any scene loads, so the very first sound of the start is
  // captured.
  MainMenuTest() : mixer(engine::Audio::UseRecordingMixer()) {}

  void SetLanguage(const std::string& locale) {
    runtime.services().SetLanguage(std::make_unique<engine::LocaleLanguage>(locale));
  }
  // The application starts: the loader scene and its first frame.
  void StartApp() {
    runtime.scenes().LoadScene(kLoaderSceneIndex);
    Frames(1);
  }
  // Until the game scene has replaced the loader scene.
  void UntilGameScene() {
    // Gives up after 60 frames, so a load that never comes fails the check below and does not
    // hang. A failed ASSERT leaves only this helper; the calling test carries on.
    for (int i = 0; i < 60 && runtime.scenes().activeBuildIndex() != kGameSceneIndex; ++i) Frames(1);
    ASSERT_EQ(runtime.scenes().activeBuildIndex(), kGameSceneIndex);
  }
  engine::GameObject* loadingPanel() { return MainMenu::Instance->loadingPanel; }
  float loadingAlpha() { return MainMenu::Instance->loadingPanelCanvas->alpha; }

  engine::RecordingMixer& mixer;
};

TEST_F(MainMenuTest, EveryStartBeginsInTheStartModeIn2DWithoutACustomSet) {
  engine::PrefsStore& prefs = runtime.prefs();
  // Every value differs from what a start should leave. For the two switches, the fallback of -1
  // then tells a stored 0 from a deleted key.
  prefs.SetInt("Modes", 2);
  prefs.SetInt("is3dKey", 1);
  prefs.SetInt("isCustomKey", 1);
  prefs.SetInt("FirstPlay", 0);
  StartApp();
  EXPECT_EQ(prefs.GetInt("Modes"), Shell()->content.modestart);
  EXPECT_EQ(prefs.GetInt("is3dKey", -1), 0);
  EXPECT_EQ(prefs.GetInt("isCustomKey", -1), 0);
  EXPECT_EQ(prefs.GetInt("FirstPlay"), 1);
  EXPECT_GE(Shell()->content.modestart, 0);
  EXPECT_LT(Shell()->content.modestart, static_cast<int>(Assets()->content.modes.size()));
}

TEST_F(MainMenuTest, TheGameSceneLoadsATenthOfASecondInBehindALoadingPanelThatFadesAway) {
  StartApp();
  EXPECT_EQ(runtime.scenes().activeBuildIndex(), kLoaderSceneIndex);
  // Together with the start's first frame this is still short of the tenth of a second.
  Seconds(0.08f);
  EXPECT_EQ(runtime.scenes().activeBuildIndex(), kLoaderSceneIndex);
  UntilGameScene();
  ASSERT_NE(GameManager::instance, nullptr);
  // The menu object and what it uses came along.
  ASSERT_NE(MainMenu::Instance, nullptr);
  // An object that belongs to no scene is not destroyed when the loader scene is replaced.
  EXPECT_EQ(MainMenu::Instance->gameObject()->scene(), nullptr);
  EXPECT_TRUE(loadingPanel()->activeSelf());
  EXPECT_EQ(loadingAlpha(), 1.0f);

  // The fade is caught halfway here and must be over 0.35 seconds after the scene change.
  Seconds(0.15f);
  EXPECT_GT(loadingAlpha(), 0.0f);
  EXPECT_LT(loadingAlpha(), 1.0f);
  Seconds(0.2f);
  EXPECT_FALSE(loadingPanel()->activeSelf());
  EXPECT_EQ(loadingAlpha(), 0.0f);
  EXPECT_FALSE(MainMenu::Instance->fadeCanvas->gameObject()->activeSelf());
}

// `checked` says whether the start writes PlayFirst and JapanOn at all. When it does not,
// `japanOn` is simply what reading the missing key gives, 0. A `storedBestScore` of 0 means none
// is stored.
struct FirstInstallCase {
  const char* name;
  const char* locale;
  int storedBestScore;
  bool checked;
  int japanOn;
};

class FirstInstallTest : public MainMenuTest, public ::testing::WithParamInterface<FirstInstallCase> {};

TEST_P(FirstInstallTest, SettlesTheJapaneseVariantOnceBeforeTheGameSceneReadsIt) {
  const FirstInstallCase& c = GetParam();
  SetLanguage(c.locale);
  // A best score present before the start marks a player who is not new, and the language check is
  // then left out even on a Japanese device.
  if (c.storedBestScore) runtime.prefs().SetInt("bestScoreKey", c.storedBestScore);
  StartApp();
  EXPECT_EQ(runtime.prefs().HasKey("PlayFirst"), c.checked);
  EXPECT_EQ(runtime.prefs().HasKey("JapanOn"), c.checked);
  EXPECT_EQ(runtime.prefs().GetInt("JapanOn"), c.japanOn);

  // A later start on a device switched to another language changes nothing.
  UntilGameScene();
  // Switches to the opposite language, so a second check would flip the stored answer: the fresh
  // Japanese device keeps its 1 under en_GB.
  SetLanguage(std::string(c.locale) == "ja_JP.UTF-8" ? "en_GB.UTF-8" : "ja_JP.UTF-8");
  runtime.scenes().LoadScene(kLoaderSceneIndex);
  Frames(1);
  EXPECT_EQ(runtime.prefs().GetInt("JapanOn"), c.japanOn);
}

INSTANTIATE_TEST_SUITE_P(Devices, FirstInstallTest,
                         ::testing::Values(FirstInstallCase{"FreshJapanese", "ja_JP.UTF-8", 0, true, 1},
                                           FirstInstallCase{"FreshEnglish", "en_GB.UTF-8", 0, true, 0},
                                           FirstInstallCase{"ImportedBestScore", "ja_JP.UTF-8", 120, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, MusicSwitchedOffIsMutedFromItsFirstSound) {
  runtime.prefs().SetInt("MusicOn", 0);
  StartApp();
  // Music that is switched off is still started, only muted, so one play is expected and not none.
  ASSERT_EQ(mixer.Count("music"), 1);
  EXPECT_TRUE(mixer.plays()[0].muted);
  EXPECT_EQ(mixer.plays()[0].sourceName, "BgMusic");
}

TEST_F(MainMenuTest, MusicPlaysOnAndLoopsAcrossTheSceneLoads) {
  StartApp();
  UntilGameScene();
  // Still a single play after the scene change: the source kept running and was not started
  // afresh.
  ASSERT_EQ(mixer.Count("music"), 1);
  EXPECT_FALSE(mixer.plays()[0].muted);
  engine::AudioSource* music = MainMenu::Instance->bgMusic;
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  EXPECT_EQ(engine::FindObject("BgMusic"), music->gameObject());
}

TEST_F(MainMenuTest, LoadingTheLoaderAgainKeepsOneMenuAndStartsTheGameOver) {
  StartApp();
  UntilGameScene();
  MainMenu* first = MainMenu::Instance;
  // Stands for a mode chosen during play, which the new start must put back.
  runtime.prefs().SetInt("Modes", 3);
  runtime.scenes().LoadScene(kLoaderSceneIndex);
  Frames(1);
  EXPECT_EQ(MainMenu::Instance, first);
  EXPECT_EQ(runtime.prefs().GetInt("Modes"), Shell()->content.modestart);
  UntilGameScene();
  // The loader scene has been loaded twice by now, yet the first menu is the only one left.
  EXPECT_EQ(engine::FindObjectsOfType<MainMenu>().size(), 1u);
  EXPECT_EQ(MainMenu::Instance, first);
  EXPECT_TRUE(loadingPanel()->activeSelf());
  Seconds(0.4f);
  EXPECT_FALSE(loadingPanel()->activeSelf());
}

TEST_F(MainMenuTest, TheBuildWorldIsReachedBehindACoverThatFadesInAndOut) {
  StartApp();
  UntilGameScene();
  // Lets the loading panel finish fading, so that only the cover is in motion from here on.
  Seconds(0.5f);
  engine::CanvasGroup* cover = MainMenu::Instance->fadeCanvas;
  MainMenu::Instance->BuilWorld(kBuildWorldSceneIndex);
  EXPECT_TRUE(cover->gameObject()->activeSelf());
  EXPECT_EQ(cover->alpha, 0.0f);
  Seconds(0.1f);
  EXPECT_GT(cover->alpha, 0.0f);
  EXPECT_EQ(runtime.scenes().activeBuildIndex(), kGameSceneIndex);
  // The scenes change behind the full cover.
  while (runtime.scenes().activeBuildIndex() != kBuildWorldSceneIndex && runtime.clock().time() < 10) Frames(1);
  EXPECT_GT(cover->alpha, 0.8f);
  Seconds(0.25f);
  EXPECT_EQ(cover->alpha, 0.0f);
  EXPECT_FALSE(cover->gameObject()->activeSelf());
  EXPECT_EQ(runtime.scenes().activeScene()->name(), kBuildWorldSceneName);
}

TEST_F(MainMenuTest, AChangeToASceneTheBuildLacksRaisesNoCover) {
  StartApp();
  UntilGameScene();
  Seconds(0.5f);
  engine::LogCapture log;
  MainMenu::Instance->BuilWorld(9);
  // Long enough for a cover to have appeared, had the request not been refused at the outset.
  Seconds(0.5f);
  EXPECT_FALSE(MainMenu::Instance->fadeCanvas->gameObject()->activeSelf());
  EXPECT_EQ(runtime.scenes().activeBuildIndex(), kGameSceneIndex);
  EXPECT_TRUE(log.Contains("MainMenu.BuilWorld: the build has no scene 9"));
}

}  // namespace
}  // namespace game

/*
 * Drives the complete game scene and checks how panels open, fade, overlap and react to presses. A
 * test loads the scene, taps a button by name or calls the UI manager, runs frames for a given
 * time and then looks at panel visibility, alpha, sounds, analytics events or stored values.
 * Delays are checked from both sides, once just before the expected moment and once just after, so
 * the waits inside a test add up and changing one shifts all later checks. Tests that tap first
 * let a second pass, because the cover shown on entering the scene takes the taps until it has
 * faded.
 */
#include "game/shell/UIManager.h"

#include <gtest/gtest.h>

#include "engine/audio/Mixer.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/services/LocalRewardedAds.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ModesManager.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GameManager.h"
#include "tests/game/PressFeel.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

using engine::ProgressionStatus;

class UIManagerTest : public ShellTest {
 protected:
  engine::GameObject* PlayButton() { return ui().playButton; }
  float CaptionAlpha() { return ui().textPlay->color.a; }
  const std::vector<engine::ProgressionEvent>& Analytics() {
    // The cast is unchecked, so the fixture's runtime must really hold the recording service; the
    // same goes for the URL opener below.
    return static_cast<engine::RecordingAnalytics&>(runtime.services().analytics()).events();
  }
  const std::vector<std::string>& OpenedUrls() {
    return static_cast<engine::RecordingUrlOpener&>(runtime.services().urls()).opened();
  }
  bool TovletShown() { return Find("TovletButton")->activeSelf(); }
};

TEST_F(UIManagerTest, TheSceneFadesInOnTheMainMenuAndRevealsThePlayButtonLaterOnTheFirstOpening) {
  LoadGameScene();
  EXPECT_TRUE(Shown(UIPanels::MainMenu));
  EXPECT_EQ(Alpha(UIPanels::MainMenu), 1.0f);  // opened without a fade, behind the cover
  for (UIPanels other : {UIPanels::Game, UIPanels::Failed, UIPanels::Settings, UIPanels::Sale}) EXPECT_FALSE(Shown(other));
  EXPECT_TRUE(ui().fadeStart->activeSelf());
  // The fallback is 1, so a 0 can only come from the first opening having stored it. That flag is
  // what separates the slower first reveal from the later ones.
  EXPECT_EQ(runtime.prefs().GetInt("FirstPlay", 1), 0);

  Seconds(0.25f);
  EXPECT_FALSE(ui().fadeStart->activeSelf());
  EXPECT_EQ(ui().canvasFade->alpha, 0.0f);

  // First opening: the caption fades in from 0.5 s to 0.8 s, the button comes at 0.6 s.
  Seconds(0.2f);
  // 0.25 + 0.2 = 0.45 s since the load: neither the caption nor the button is due. The next checks
  // fall at 0.57 s (caption only), 0.67 s (button too) and 0.87 s (caption complete).
  EXPECT_FALSE(PlayButton()->activeSelf());
  EXPECT_EQ(CaptionAlpha(), 0.0f);
  Seconds(0.12f);
  EXPECT_FALSE(PlayButton()->activeSelf());
  EXPECT_GT(CaptionAlpha(), 0.0f);
  Seconds(0.1f);
  EXPECT_TRUE(PlayButton()->activeSelf());
  Seconds(0.2f);
  EXPECT_EQ(CaptionAlpha(), 1.0f);

  // Later openings: 0.3 s to 0.6 s, the button at 0.4 s.
  ui().OpenPanelButton("Modes");
  Seconds(0.2f);
  ui().OpenPanelButton("MainMenu");
  EXPECT_FALSE(PlayButton()->activeSelf());
  // Measured from the reopening: 0.28 s is before both, 0.43 s is after the button's 0.4 s, and
  // 0.63 s is after the caption's end at 0.6 s.
  Seconds(0.28f);
  EXPECT_EQ(CaptionAlpha(), 0.0f);
  EXPECT_FALSE(PlayButton()->activeSelf());
  Seconds(0.15f);
  EXPECT_TRUE(PlayButton()->activeSelf());
  Seconds(0.2f);
  EXPECT_EQ(CaptionAlpha(), 1.0f);
}

TEST_F(UIManagerTest, OpeningAPanelFadesTheShownOneOutBehindATouchBlockerAndLeavesAnAlreadyShownOneAlone) {
  LoadGameScene();
  Seconds(1);
  ui().OpenPanelButton("Settings");
  // The blocker covers the whole change, so no tap can land on a panel that is on its way out. It
  // must be gone once both fades end, or the new panel could not be used.
  EXPECT_TRUE(ui().stopTouch->activeSelf());
  EXPECT_EQ(Alpha(UIPanels::Settings), 0.0f);
  Seconds(0.05f);
  EXPECT_GT(Alpha(UIPanels::MainMenu), 0.0f);
  EXPECT_LT(Alpha(UIPanels::MainMenu), 1.0f);
  Seconds(0.1f);
  EXPECT_FALSE(Shown(UIPanels::MainMenu));
  EXPECT_TRUE(Shown(UIPanels::Settings));
  EXPECT_EQ(Alpha(UIPanels::Settings), 1.0f);
  EXPECT_FALSE(ui().stopTouch->activeSelf());

  // The shown panel is left as it is: no new fade-in.
  ui().OpenPanelButton("Settings");
  // Checked without running a frame: a restarted fade would have put the alpha back to 0, as it
  // was right after the first opening.
  EXPECT_EQ(Alpha(UIPanels::Settings), 1.0f);
  EXPECT_FALSE(ui().stopTouch->activeSelf());
}

TEST_F(UIManagerTest, APanelCalledBackWhileItFadesOutStaysShown) {
  LoadGameScene();
  Seconds(1);
  ui().OpenPanelButton("Store");
  Seconds(0.05f);
  ASSERT_LT(Alpha(UIPanels::MainMenu), 1.0f);
  ui().OpenPanelButton("MainMenu");
  // The recalled panel returns to full alpha at once instead of fading in from where it was.
  EXPECT_EQ(Alpha(UIPanels::MainMenu), 1.0f);
  // Long enough for the interrupted fade-out to have finished. If it were still pending, it would
  // switch the main menu off here.
  Seconds(0.3f);
  EXPECT_TRUE(Shown(UIPanels::MainMenu));
  EXPECT_EQ(Alpha(UIPanels::MainMenu), 1.0f);
  EXPECT_FALSE(Shown(UIPanels::Store));
  EXPECT_FALSE(ui().stopTouch->activeSelf());
}

TEST_F(UIManagerTest, AnOverlayOpensOnTopAndTheNextNormalOpeningClosesBoth) {
  LoadGameScene();
  Seconds(1);
  ui().OpenOverLayPannelButton("Pause");
  Seconds(0.2f);
  EXPECT_TRUE(Shown(UIPanels::MainMenu));
  EXPECT_TRUE(Shown(UIPanels::Pause));
  // The overlay flag holds for one opening only. Left set, it would turn the Tasks opening below
  // into another overlay and leave both older panels up.
  EXPECT_FALSE(ui().overlay);

  ui().OpenPanelButton("Tasks");
  Seconds(0.2f);
  EXPECT_FALSE(Shown(UIPanels::MainMenu));
  EXPECT_FALSE(Shown(UIPanels::Pause));
  EXPECT_TRUE(Shown(UIPanels::Tasks));
}

TEST_F(UIManagerTest, AnUnknownPanelNameIsLoggedAndChangesNothing) {
  LoadGameScene();
  Seconds(1);
  engine::LogCapture log;
  ui().OpenPanelButton("Shop");
  // Names are matched with their exact letter case, and both entry points reject what they don't
  // know.
  ui().OpenOverLayPannelButton("mainmenu");
  EXPECT_TRUE(log.Contains("Invalid panel name: Shop"));
  EXPECT_TRUE(log.Contains("Invalid panel name: mainmenu"));
  EXPECT_TRUE(Shown(UIPanels::MainMenu));
  EXPECT_EQ(Alpha(UIPanels::MainMenu), 1.0f);
  EXPECT_FALSE(ui().stopTouch->activeSelf());
}

TEST_F(UIManagerTest, EveryPanelNameOpensItsPanel) {
  LoadGameScene();
  Seconds(1);
  for (int i = 0; i < kUIPanelsCount; ++i) {
    // Relies on the enumerators running from 0 to kUIPanelsCount - 1 without gaps. Each name goes
    // from ToString back through OpenPanelButton, so a panel added to only one of the two fails
    // here.
    auto name = static_cast<UIPanels>(i);
    ui().OpenPanelButton(ToString(name));
    Seconds(0.15f);
    EXPECT_TRUE(Shown(name)) << ToString(name);
    EXPECT_EQ(Alpha(name), 1.0f) << ToString(name);
  }
}

TEST_F(UIManagerTest, TheMatchOpensTheGamePanelAndTheFailurePanelFourTenthsAfterTheLoss) {
  LoadGameScene();
  Seconds(1);
  Tap("PlayButton");
  EXPECT_TRUE(GameManager::instance->IsGameState());
  EXPECT_TRUE(Shown(UIPanels::Game));
  Seconds(0.3f);
  EXPECT_FALSE(Shown(UIPanels::MainMenu));
  ASSERT_EQ(Analytics().size(), 1u);
  EXPECT_EQ(Analytics()[0], (engine::ProgressionEvent{ProgressionStatus::Start, "Game", std::nullopt}));

  GameManager::instance->SetGameoverState();
  // 0.35 s after the loss is just short of the 0.4 s delay; the next check, at 0.45 s, is just
  // past it. The Fail event belongs to the panel's opening, not to the loss itself, so the count
  // is still 1 here.
  Seconds(0.35f);
  EXPECT_FALSE(Shown(UIPanels::Failed));
  EXPECT_EQ(Analytics().size(), 1u);
  Seconds(0.1f);
  EXPECT_TRUE(Shown(UIPanels::Failed));
  ASSERT_EQ(Analytics().size(), 2u);
  EXPECT_EQ(Analytics()[1], (engine::ProgressionEvent{ProgressionStatus::Fail, "Game", std::nullopt}));
  Seconds(0.2f);
  EXPECT_FALSE(Shown(UIPanels::Game));

  // Revive reverses the change: the game panel returns and the failure panel goes.
  GameManager::instance->SetReviveStateOn();
  Seconds(0.2f);
  EXPECT_TRUE(Shown(UIPanels::Game));
  EXPECT_FALSE(Shown(UIPanels::Failed));
}

TEST_F(UIManagerTest, TheProgressDisplaysShowDuringTheMatchAndFadeWhileItIsLost) {
  LoadGameScene();
  Seconds(1);
  engine::CanvasGroup* medal = ui().progressionImage;
  ASSERT_NE(medal, nullptr);
  ASSERT_NE(ui().progressionCustom, nullptr);
  EXPECT_FALSE(medal->gameObject()->activeSelf());
  EXPECT_FALSE(ui().progressionCustom->gameObject()->activeSelf());
  Tap("PlayButton");
  EXPECT_TRUE(medal->gameObject()->activeSelf());
  EXPECT_TRUE(ui().progressionCustom->gameObject()->activeSelf());

  GameManager::instance->SetGameoverState();
  // 0.4 s until the failure panel opens, then 0.35 s for the displays to fade out.
  Seconds(0.4f + 0.35f);
  EXPECT_EQ(medal->alpha, 0.0f);
  GameManager::instance->SetReviveStateOn();
  Seconds(0.35f);
  EXPECT_EQ(medal->alpha, 1.0f);
}

TEST_F(UIManagerTest, PlayAgainStartsTheNextMatchOnceTheFreshSceneHasStartedAndHomeStaysOnTheMenu) {
  struct Case {
    const char* button;
    std::vector<GameState> afterReload;
  };
  const Case cases[] = {
      {"NextButton", {GameState::Menu, GameState::Game}},
      {"HomeButton", {GameState::Menu}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    LoadGameScene();
    Seconds(1);
    Tap("PlayButton");
    GameManager::instance->SetGameoverState();
    Seconds(1);
    // Subscribed after the loss, so the first match's states are not recorded. The event is static
    // and outlives the reload, which lets this one subscription hear the fresh scene. The callback
    // writes to states, so states is declared first and destroyed last.
    std::vector<GameState> states;
    engine::Subscription journal = GameManager::onGameStateChanged.Subscribe([&](GameState s) { states.push_back(s); });
    Tap(c.button);
    EXPECT_TRUE(ui().fadeStart->activeSelf());
    Seconds(0.1f);
    // At 0.1 s the old scene is still there behind the fade; the reload comes later.
    EXPECT_EQ(GameManager::instance->gameState, GameState::Gameover);
    Seconds(0.15f);
    Seconds(0.5f);
    EXPECT_EQ(states, c.afterReload);
    // The flag is static and would survive further reloads. It has to be cleared once used, or a
    // later return to the menu would start a match by itself.
    EXPECT_FALSE(UIManager::playOnReload);
  }
}

TEST_F(UIManagerTest, AButtonsFaceShrinksWhileItIsHeldAndEveryPressClicks) {
  engine::RecordingMixer& mixer = engine::Audio::UseRecordingMixer();
  LoadGameScene();
  Seconds(1);
  for (const char* name : {"SettingsButton", "ModesButton"}) {
    SCOPED_TRACE(name);
    engine::GameObject* button = Find(name);
    engine::Transform& face = button->FindDescendant("Face")->transform();
    engine::Vec3 scaleBefore = button->transform().localScale();
    engine::Vec2 point = button->GetComponent<engine::RectTransform>()->screenRect().center();
    mixer.Clear();
    runtime.input().PointerDown(point);
    Frames(1);
    EXPECT_LT(face.localScale().x, 1.0f);
    // Only the Face child shrinks. Scaling the button itself would shrink its touch area too, and
    // a finger near the edge could slip off it.
    EXPECT_EQ(button->transform().localScale(), scaleBefore) << "the button itself keeps its own scale";
    EXPECT_EQ(mixer.Count("click"), 1);
    Frames(5);
    EXPECT_EQ(mixer.Count("click"), 1) << "one click per press";
    runtime.input().PointerUp(point);
    Frames(1);
    EXPECT_EQ(face.localScale().x, 1.0f);
    Seconds(0.3f);
    // The release may have opened another panel, so the menu is brought back for the next button
    // in the list.
    ui().OpenPanel(UIPanels::MainMenu, false, 0);
    Seconds(0.5f);
  }
}

TEST_F(UIManagerTest, AnEmptyBoosterShowsItsAdBadgeAndAPressWithNoVideoReadySaysSo) {
  // A cast to a reference throws std::bad_cast if another ad service is installed, so a wrong
  // setup fails here and not later on.
  auto& ads = dynamic_cast<engine::LocalRewardedAds&>(runtime.services().ads());
  ads.Script("notready");
  LoadGameScene();
  Seconds(1);
  Tap("PlayButton");
  Seconds(0.5f);
  CollectablesManager& wallet = *CollectablesManager::Instance;
  engine::GameObject* shake = Find("ShakeButton");
  // activeInHierarchy also needs every parent to be active, which is why the match is started
  // first: the booster has to be on a shown panel.
  auto shown = [&](const char* part) { return shake->FindDescendant(part)->activeInHierarchy(); };

  wallet.AddShakes(2);
  EXPECT_TRUE(shown("Count"));
  EXPECT_TRUE(shown("CountDisc"));
  EXPECT_FALSE(shown("AdBadge"));
  wallet.shakes = 0;
  // Setting the field directly updates nothing on screen, so the refresh is called by hand.
  wallet.ChangeImages();
  EXPECT_FALSE(shown("CountDisc"));
  EXPECT_TRUE(shown("AdBadge"));

  engine::GameObject* notice = Find("AdNotice")->FindDescendant("Notice");
  EXPECT_FALSE(notice->activeSelf());
  Tap("ShakeButton");
  EXPECT_TRUE(notice->activeSelf()) << "the press was met by nothing";
  EXPECT_EQ(notice->FindDescendant("Caption")->GetComponent<engine::Text>()->text, "No video right now");
  Seconds(2);
  EXPECT_FALSE(notice->activeSelf());
}

TEST_F(UIManagerTest, TheModesPanelMarksTheModeBeingPlayedAndShowsEachModesSetAndWhetherItIs3d) {
  LoadGameScene();
  Seconds(1);
  ui().OpenPanel(UIPanels::Modes, false, 0);
  Frames(1);
  const std::vector<ModeContent>& modes = Assets()->content.modes;
  // Collects every marked button, so the comparisons below fail on a second mark as well as on a
  // wrong or absent one.
  auto marked = [&] {
    std::vector<int> out;
    for (size_t i = 0; i < modes.size(); ++i)
      if (Find("ModeButton" + std::to_string(i))->FindDescendant("CurrentMark")->activeInHierarchy())
        out.push_back(static_cast<int>(i));
    return out;
  };
  EXPECT_EQ(marked(), std::vector<int>{ModesManager::StoredMode(0)});
  for (size_t i = 0; i < modes.size(); ++i) {
    SCOPED_TRACE(modes[i].modeName);
    const std::string& kind = Find("ModeButton" + std::to_string(i))->FindDescendant("SetKind")->GetComponent<engine::Text>()->text;
    EXPECT_NE(kind.find(modes[i].is3d ? "3D" : "2D"), std::string::npos) << kind;
    if (!modes[i].isCustom) {
      // rfind with position 0 can match only at the very start, so this tests that the caption
      // begins with the set's name. Custom modes are exempt.
      EXPECT_EQ(kind.rfind(modes[i].set, 0), 0u) << kind;
    }
  }
  ModesManager::Instance->SelectMode(2);
  Frames(1);
  // The panel is opened again before the marks are read, so the new choice must show on the next
  // opening.
  ui().OpenPanel(UIPanels::Modes, false, 0);
  Frames(1);
  EXPECT_EQ(marked(), std::vector<int>{2});
}

TEST_F(UIManagerTest, AModeButtonShrinksItsFaceUnderTheFingerWhileItsTouchAreaKeepsItsSizeAndChoosesTheMode) {
  engine::RecordingMixer& mixer = engine::Audio::UseRecordingMixer();
  LoadGameScene();
  Seconds(1);
  ui().OpenPanel(UIPanels::Modes, false, 0);
  Frames(1);
  engine::GameObject* button = Find("ModeButton2");
  const engine::Rect area = button->GetComponent<engine::RectTransform>()->screenRect();
  runtime.input().PointerDown(area.center());
  Frames(2);
  // Compares the whole rectangle while the finger is still down; a change of position would fail
  // as well as a change of size.
  EXPECT_EQ(button->GetComponent<engine::RectTransform>()->screenRect(), area) << "the touch area shrank under the finger";
  runtime.input().PointerUp(area.center());
  Frames(1);
  ui().OpenPanel(UIPanels::Modes, false, 0);
  Frames(1);
  EXPECT_EQ(FeelPress(runtime, mixer, *Find("ModeButton4")), kButtonFeel);
  // No button has index -1, so a 4 here can only have been stored by the press.
  EXPECT_EQ(ModesManager::StoredMode(-1), 4);
}

TEST_F(UIManagerTest, TheFailurePanelIgnoresTapsForItsFirstHalfSecondWithItsButtonsInTheirUsualLook) {
  engine::RecordingMixer& mixer = engine::Audio::UseRecordingMixer();
  LoadGameScene();
  Seconds(1);
  Tap("PlayButton");
  GameManager::instance->SetGameoverState();
  // The panel opens 0.4 s after the loss, so this is about 0.05 s into its half second of ignoring
  // taps, which ends at about 0.9 s.
  Seconds(0.45f);
  ASSERT_TRUE(Shown(UIPanels::Failed));
  for (const char* name : {"NextButton", "HomeButton"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Find(name)->FindDescendant("Face")->GetComponent<engine::Image>()->tint(), engine::Color::White())
        << "a greyed button reads as broken";
  }
  engine::GameObject* next = Find("NextButton");
  engine::Vec2 point = next->GetComponent<engine::RectTransform>()->screenRect().center();
  mixer.Clear();
  runtime.input().PointerDown(point);
  Frames(1);
  // A press that got through would have shrunk the face to below 1 within this frame.
  EXPECT_EQ(next->FindDescendant("Face")->transform().localScale().x, 1.0f) << "the press reached the button";
  EXPECT_EQ(mixer.Count("click"), 0);
  runtime.input().PointerUp(point);
  Frames(1);
  Seconds(0.3f);
  // About 0.78 s after the loss. Had the tap counted, the cover for the reload would be up by now.
  EXPECT_FALSE(ui().fadeStart->activeSelf()) << "a tap at the panel's opening pressed its button";
  EXPECT_TRUE(Shown(UIPanels::Failed));
  // Brings the time to about 0.98 s, past the end of the guard, so the same button must now work.
  Seconds(0.2f);
  Tap("NextButton");
  EXPECT_TRUE(ui().fadeStart->activeSelf());
}

TEST_F(UIManagerTest, TheCrossPromotionButtonShowsFromTheSecondMenuOfARunUntilItIsUsedOnce) {
  LoadGameScene();
  EXPECT_FALSE(TovletShown());  // the first menu of the run
  LoadGameScene();
  EXPECT_TRUE(TovletShown());
  Seconds(1);
  Tap("TovletButton");
  EXPECT_FALSE(TovletShown());
  // The use is stored, so the button stays hidden on the next load as well.
  EXPECT_EQ(runtime.prefs().GetInt("Tovlet"), 1);
  ASSERT_EQ(OpenedUrls().size(), 1u);
  EXPECT_EQ(OpenedUrls()[0], Shell()->content.promotedGameUrl);
  LoadGameScene();
  EXPECT_FALSE(TovletShown());

  Tap("PrivacyButton");  // the scene-entry cover still lies over it
  Seconds(1);
  Tap("PrivacyButton");
  // Two in total, one of them the promotion, so the first tap on the privacy button opened
  // nothing.
  ASSERT_EQ(OpenedUrls().size(), 2u);
  EXPECT_EQ(OpenedUrls()[1], Shell()->content.privacyPolicyUrl);
}

}  // namespace
}  // namespace game

/*
 * Switches the game scene's panels in answer to buttons, match states, mode changes and the custom
 * menu; these paths meet in OpenPanel, which shows the wanted record and hides the others. Start
 * raises the cover and calls SetMenu, which collects the canvas groups, closes the panels and
 * opens the main menu while the cover fades. Each record holds its own tween, and stopTouch goes
 * on when a panel starts to fade out. ReloadScene brings the cover back before it loads the scene
 * again, and the static playOnReload carries a request to play across that load.
 */
#include "game/shell/UIManager.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/services/UrlOpener.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/economy/ModesManager.h"
#include "game/field/FruitManager.h"
#include "game/match/GameManager.h"
#include "game/services/AdsManagerMax.h"
#include "game/services/LeaderBoard.h"

namespace game {

namespace {

std::optional<UIPanels> ParsePanelName(std::string_view name) {
  // Walks the values 0 to kUIPanelsCount - 1, so the enum has to run without gaps from 0. The
  // match is exact, letter case included.
  for (int i = 0; i < kUIPanelsCount; ++i) {
    auto panel = static_cast<UIPanels>(i);
    if (name == ToString(panel)) return panel;
  }
  return std::nullopt;
}

void StopAndForget(std::optional<engine::Tween>& tween) {
  // Dropping the handle alone would not stop the tween; a pending delayed call could still fire
  // later.
  if (tween) tween->Pause();
  tween.reset();
}

void AddProgression(engine::ProgressionStatus status) {
  engine::Runtime::Current().services().analytics().AddProgressionEvent(status, "Game");
}

}  // namespace

void UIManager::Awake() {
  // A refused claim leaves this copy without subscriptions, so it does not react to match events
  // alongside the instance that holds the claim.
  if (!engine::ClaimInstance(Instance, this)) return;
  subscriptions_.push_back(GameManager::onGameStateChanged.Subscribe([this](GameState s) { GameStateChangedCallback(s); }));
  subscriptions_.push_back(ModesManager::onModeChange.Subscribe([this] { ModeChangeCallabck(); }));
  subscriptions_.push_back(
      BuildYourOwnManager::onOpenCloseCustomMenu.Subscribe([this](bool open) { OpenCloseCustomMenu(open); }));
}

void UIManager::OnDestroy() {
  // The subscribed lambdas hold this object's pointer, so they must be gone before it is.
  subscriptions_.clear();
  engine::ReleaseInstance(Instance, this);
}

void UIManager::VisitReferences(engine::ReferenceMap& map) {
  for (Panel& record : panels) {
    map(record.panel);
    map(record.canvasGroup);
  }
  map(playButton);
  map(textPlay);
  map(fadeStart);
  map(canvasFade);
  map(startMenu);
  map(stopTouch);
  map(leaderboardButton);
  map(tovletButton);
  map(progressionImage);
  map(progressionCustom);
}

void UIManager::Start() {
  if (leaderboardButton) leaderboardButton->SetActive(false);
  firstPlay = firstPlayKey.Get();
  if (stopTouch) stopTouch->SetActive(false);
  if (fadeStart) {
    fadeStart->SetActive(true);
    canvasFade = fadeStart->GetComponent<engine::CanvasGroup>();
  }
  if (startMenu) startMenu->SetActive(false);
  delayStartButton = 0.5f;
  if (tovletButton) {
    tovletButton->SetActive(false);
    // Uses the stored first-play value before SetMenu clears it. The button stays hidden on the
    // very first menu; from the next scene load it shows until PlayTovlets sets the stored flag.
    if (!firstPlay) tovletButton->SetActive(!tovletKey.Get());
  }
  SetMenu();
  // Later returns to the main menu reveal the play button sooner.
  delayStartButton = 0.3f;
  if (playOnReload) {
    playOnReload = false;
    StartRoutine(PlayOnceStarted());
  }
}

// The scene has gone through its whole start (menu announced and shown) before the match starts,
// as if the player had pressed Play at once.
engine::Routine UIManager::PlayOnceStarted() {
  co_await engine::NextFrame();
  PlayButtonCallback();
}

void UIManager::SetMenu() {
  if (canvasFade) StartRoutine(FadeCanvasGroup(canvasFade, 1, 0, 0.2f));
  if (firstPlay) {
    firstPlay = false;
    firstPlayKey.Set(false);
  }
  if (!start) {
    start = true;
    // Each record needs its panel object set, as it is used here without a null test. The canvas
    // group may be missing; OpenPanel then switches that panel without a fade.
    for (Panel& record : panels) record.canvasGroup = record.panel->GetComponent<engine::CanvasGroup>();
    CloseAllPanels();
  }
  if (progressionImage) progressionImage->gameObject()->SetActive(false);
  if (progressionCustom) progressionCustom->gameObject()->SetActive(false);
  OpenPanel(UIPanels::MainMenu, false, 0);
}

void UIManager::CloseAllPanels() {
  for (Panel& record : panels)
    if (record.panel->activeSelf()) record.panel->SetActive(false);
}

// Settles the records in one pass. A running fade is stopped and alpha put back to 1 before the
// new state is chosen, so a panel caught at alpha 0.4 does not stay half transparent. The wanted
// panel stays as it is if already active; the others are switched off at once or through FadeOut,
// unless overlay is set. Asking for MainMenu restarts the play button's reveal even when that
// panel is already open.
void UIManager::OpenPanel(UIPanels panelToShow, bool fade, float duration) {
  if (panelToShow == UIPanels::MainMenu) FadePlayButton();
  for (Panel& record : panels) {
    bool shown = record.panelName == panelToShow;
    // A panel an overlay leaves alone keeps whatever fade it is in.
    if (!shown && overlay) {
      if (record.canvasGroup) record.canvasGroup->alpha = 1;
      continue;
    }
    StopFade(record);
    if (record.canvasGroup) record.canvasGroup->alpha = 1;
    if (shown) {
      if (record.panel->activeSelf()) continue;
      record.panel->SetActive(true);
      if (fade && record.canvasGroup) {
        // Set in the same call as the activation, so the panel does not flash at full strength
        // before the tween's first step. PauseMenu's routine also relies on alpha being below 1
        // while the fade runs.
        record.canvasGroup->alpha = 0;
        record.fade = engine::DOFade(*record.canvasGroup, 1, duration).SetEase(engine::Ease::Linear);
      }
    } else if (record.panel->activeSelf()) {
      if (fade && record.canvasGroup) FadeOut(record, duration);
      else record.panel->SetActive(false);
    }
  }
}

// The panel stays active until the tween completes. The completion handler keeps a reference into
// panels, so that vector must not grow or shrink while a fade is running.
void UIManager::FadeOut(Panel& record, float duration) {
  if (stopTouch) stopTouch->SetActive(true);
  engine::GameObject* object = record.panel;
  record.fadingOut = true;
  record.fade = engine::DOFade(*record.canvasGroup, 0, duration)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([this, &record, object] {
                      object->SetActive(false);
                      record.fadingOut = false;
                      if (stopTouch) stopTouch->SetActive(false);
                    });
}

void UIManager::StopFade(Panel& record) {
  if (!record.fade) return;
  record.fade->Kill();
  record.fade.reset();
  if (!record.fadingOut) return;
  // An interrupted fade-out does not reach its completion handler, so the flag and the blocker are
  // settled here. The flag is cleared before the search, which would otherwise find this very
  // record and leave the blocker on.
  record.fadingOut = false;
  bool anyFadingOut = std::any_of(panels.begin(), panels.end(), [](const Panel& p) { return p.fadingOut; });
  if (stopTouch && !anyFadingOut) stopTouch->SetActive(false);
}

// Starts the reveal over from hidden. With delayStartButton at 0.5 the text fades in from 0.5 to
// 0.8 seconds and the button is activated at 0.6; with 0.3 the text runs from 0.3 to 0.6 and the
// button comes at 0.4.
void UIManager::FadePlayButton() {
  StopAndForget(textplayTeen);
  StopAndForget(playTeen);
  if (playButton) playButton->SetActive(false);
  if (textPlay) textPlay->color.a = 0;
  engine::GameObject* button = playButton;
  playTeen = engine::DelayedCall(delayStartButton + 0.1f, [button] { if (button) button->SetActive(true); }, true)
                 .SetTarget(gameObject());
  if (textPlay) textplayTeen = engine::DOFade(*textPlay, 1, 0.3f).SetDelay(delayStartButton);
}

engine::Routine UIManager::FadeCanvasGroup(engine::CanvasGroup* group, float startAlpha, float endAlpha, float duration) {
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += engine::Time::unscaledDeltaTime();
    // The clamp keeps a long frame from overshooting. Fading from 1 to 0 over 0.2 seconds, an
    // elapsed time of 0.05 gives 0.75, and 0.3 gives 0.
    group->alpha = startAlpha + std::clamp(elapsed / duration, 0.0f, 1.0f) * (endAlpha - startAlpha);
    co_await engine::NextFrame();
  }
  if (fadeStart) fadeStart->SetActive(false);
  group->alpha = endAlpha;
}

void UIManager::GameStateChangedCallback(GameState state) {
  switch (state) {
    case GameState::Game: SetGame(); break;
    case GameState::Gameover: StartControlTimer(); break;
    case GameState::Revive: SetRevive(); break;
    case GameState::Menu:
    case GameState::Settings: break;
  }
}

void UIManager::SetGame() {
  OpenPanel(UIPanels::Game, true, 0.25f);
  AddProgression(engine::ProgressionStatus::Start);
  if (progressionImage) progressionImage->gameObject()->SetActive(true);
  if (progressionCustom) progressionCustom->gameObject()->SetActive(true);
}

void UIManager::StartControlTimer() { StartRoutine(GameoverDelay()); }

engine::Routine UIManager::GameoverDelay() {
  co_await engine::Wait(0.4);
  SetGameover();
}

void UIManager::SetGameover() {
  AddProgression(engine::ProgressionStatus::Fail);
  FadeProgressDisplays(0);
  OpenPanel(UIPanels::Failed, true, 0.1f);
}

void UIManager::SetRevive() {
  // Undoes the fade to 0 that SetGameover gave the progress displays.
  FadeProgressDisplays(1);
  OpenPanel(UIPanels::Game, true, 0.1f);
}

void UIManager::FadeProgressDisplays(float alpha) {
  if (progressionImage) engine::DOFade(*progressionImage, alpha, 0.3f);
  if (progressionCustom) engine::DOFade(*progressionCustom, alpha, 0.3f);
}

void UIManager::ModeChangeCallabck() { OpenPanel(UIPanels::MainMenu, true, 0.1f); }

void UIManager::PlayButtonCallback() {
  if (GameManager::instance) GameManager::instance->SetGameState();
}

void UIManager::PlayReviveCallback() {
  if (GameManager::instance) GameManager::instance->SetReviveState();
}

void UIManager::ShakeCallback() {
  if (GameManager::instance) GameManager::instance->SetShake();
}

void UIManager::HummerCallback() {
  if (GameManager::instance) GameManager::instance->SetHummer();
}

void UIManager::NextButtonCallback() {
  // Static, so the request outlives this scene. The new scene's Start reads and clears it, and
  // PlayOnceStarted begins the match a frame later.
  playOnReload = true;
  ReloadScene();
}

void UIManager::BackHome() {
  if (FruitManager::Instance) FruitManager::Instance->BackHome();
  ReloadScene();
}

void UIManager::ReloadScene() {
  // The load runs when the cover's fade completes, so the scene is swapped behind a full cover.
  // With no cover or canvas group the call does nothing.
  if (!fadeStart || !canvasFade) return;
  fadeStart->SetActive(true);
  int index = engine::Scenes().activeBuildIndex();
  engine::DOFade(*canvasFade, 1, 0.2f).OnComplete([index] { engine::Scenes().LoadScene(index); });
}

void UIManager::ResetConsent() {
  if (AdsManagerMax::Instance) AdsManagerMax::Instance->LoadAndShowCmpFlow();
}

void UIManager::ShowLeaderBoard() {
  if (LeaderBoard::Instance) LeaderBoard::Instance->ShowLeaderBoard();
}

void UIManager::PrivacyPolicyButton() { engine::Runtime::Current().services().urls().OpenURL(privacyPolicyUrl); }

void UIManager::PlayTovlets() {
  tovletKey.Set(true);
  if (tovletButton) tovletButton->SetActive(false);
  engine::Runtime::Current().services().urls().OpenURL(promotedGameUrl);
}

void UIManager::OpenPanelButton(std::string panelName) {
  std::optional<UIPanels> panel = ParsePanelName(panelName);
  // An unknown name is logged and the panels stay as they are.
  if (!panel) {
    engine::Log::Error("Invalid panel name: {}", panelName);
    return;
  }
  OpenPanel(*panel, true, 0.1f);
}

void UIManager::OpenOverLayPannelButton(std::string panelName) {
  std::optional<UIPanels> panel = ParsePanelName(panelName);
  if (!panel) {
    engine::Log::Error("Invalid panel name: {}", panelName);
    return;
  }
  // On for this one call only; left on, it would keep later OpenPanel calls from closing the
  // panels underneath.
  overlay = true;
  OpenPanel(*panel, true, 0.1f);
  overlay = false;
}

void UIManager::OpenCloseCustomMenu(bool open) { OpenPanel(open ? UIPanels::Custom : UIPanels::MainMenu, true, 0.1f); }

void UIManager::OpenCloseDailyTasks(bool open) { OpenPanel(open ? UIPanels::Tasks : UIPanels::MainMenu, true, 0.1f); }

}  // namespace game

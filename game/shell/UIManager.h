#pragma once
// The screens of the game scene. One panel is shown at a time (an overlay may sit on top of it);
// panels cross-fade, follow the match state, and the whole scene fades in from behind a cover
// when it starts and out again when it is reloaded. The scene's buttons call the handlers here.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"
#include "game/core/StoredKey.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIManager : public engine::Behaviour<UIManager> {
 public:
  struct Panel {
    engine::GameObject* panel = nullptr;
    UIPanels panelName = UIPanels::MainMenu;
    // Taken from the panel object the first time the menu is set up.
    engine::CanvasGroup* canvasGroup = nullptr;
    // The cross-fade this panel is in, so a new decision about it starts from a still panel.
    std::optional<engine::Tween> fade;
    bool fadingOut = false;
  };

  static inline UIManager* Instance = nullptr;
  // On until the game scene has shown its menu once in this run of the application.
  static inline const StoredFlag firstPlayKey{"FirstPlay", true};
  // The player has used the cross-promotion button; it is never shown again.
  static inline const StoredFlag tovletKey{"Tovlet"};
  // "Play again" asks the reloaded scene to start its match at once. Kept in memory only: a new
  // run of the application always begins on the menu.
  static inline bool playOnReload = false;

  std::vector<Panel> panels;
  engine::GameObject* playButton = nullptr;
  engine::Text* textPlay = nullptr;
  engine::GameObject* fadeStart = nullptr;
  engine::CanvasGroup* canvasFade = nullptr;
  engine::GameObject* startMenu = nullptr;
  engine::GameObject* stopTouch = nullptr;
  engine::GameObject* leaderboardButton = nullptr;
  engine::GameObject* tovletButton = nullptr;
  engine::CanvasGroup* progressionImage = nullptr;
  engine::CanvasGroup* progressionCustom = nullptr;
  bool overlay = false;
  bool start = false;
  bool firstPlay = false;
  std::optional<engine::Tween> playTeen;
  std::optional<engine::Tween> textplayTeen;
  float delayStartButton = 0;
  // Settings of the build: web pages the menu opens.
  std::string privacyPolicyUrl;
  std::string promotedGameUrl;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Button handlers.
  void PlayButtonCallback();
  void PlayReviveCallback();
  void ShakeCallback();
  void HummerCallback();
  void NextButtonCallback();
  void BackHome();
  void ResetConsent();
  void PrivacyPolicyButton();
  // The leaderboard button: the platform service's screen, when the scene has a leaderboard.
  void ShowLeaderBoard();
  void PlayTovlets();
  void OpenPanelButton(std::string panelName);
  void OpenOverLayPannelButton(std::string panelName);
  void OpenCloseCustomMenu(bool open);
  void OpenCloseDailyTasks(bool open);

  void OpenPanel(UIPanels panelToShow, bool fade, float duration);
  void CloseAllPanels();

 private:
  void GameStateChangedCallback(GameState state);
  void ModeChangeCallabck();
  void SetMenu();
  void SetGame();
  void SetRevive();
  void SetGameover();
  void StartControlTimer();
  engine::Routine GameoverDelay();
  void FadePlayButton();
  engine::Routine FadeCanvasGroup(engine::CanvasGroup* group, float startAlpha, float endAlpha, float duration);
  void FadeOut(Panel& record, float duration);
  // Stops the record's cross-fade; the touch blocker goes once no panel is fading out.
  void StopFade(Panel& record);
  void FadeProgressDisplays(float alpha);
  void ReloadScene();
  engine::Routine PlayOnceStarted();

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

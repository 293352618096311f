/*
 * Pauses a match by opening the Pause panel through UIManager, then setting the time scale to 0
 * from a routine that waits for the panel's fade. Resume and Home cancel that routine and set the
 * scale back to 1 before they ask UIManager for the next screen.
 */
#include "game/shell/PauseMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "game/match/GameManager.h"
#include "game/shell/UIManager.h"

namespace game {

void PauseMenu::Awake() { engine::ClaimInstance(Instance, this); }

void PauseMenu::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void PauseMenu::VisitReferences(engine::ReferenceMap& map) { map(pausePanel); }

void PauseMenu::Pause() {
  if (!UIManager::Instance) return;
  UIManager::Instance->OpenPanelButton("Pause");
  // A repeated press drops the routine still waiting, so two never run side by side.
  StopAllRoutines();
  StartRoutine(StopClockOnceShown());
}

engine::Routine PauseMenu::StopClockOnceShown() {
  // The wait also ends if the panel is hidden or gone, and the check below then leaves the clock
  // running.
  while (pausePanel && pausePanel->gameObject()->activeInHierarchy() && pausePanel->alpha < 1)
    co_await engine::NextFrame();
  if (pausePanel && pausePanel->gameObject()->activeInHierarchy()) engine::Time::SetTimeScale(0);
}

void PauseMenu::Resume() {
  StopAllRoutines();
  engine::Time::SetTimeScale(1);
  if (UIManager::Instance) UIManager::Instance->OpenPanelButton("Game");
}

void PauseMenu::Home() {
  StopAllRoutines();
  engine::Time::SetTimeScale(1);
  if (UIManager::Instance) UIManager::Instance->BackHome();
}

void PauseMenu::OpenSettings() {
  if (UIManager::Instance) UIManager::Instance->OpenPanel(UIPanels::Settings, false, 0);
}

void PauseMenu::CloseSettings() {
  if (!UIManager::Instance) return;
  if (GameManager::instance && GameManager::instance->IsGameState()) UIManager::Instance->OpenPanel(UIPanels::Pause, false, 0);
  else UIManager::Instance->OpenPanel(UIPanels::MainMenu, true, 0.1f);
}

}  // namespace game

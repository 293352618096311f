#pragma once
// The pause of a match: the HUD's pause button opens the Pause panel as any panel opens, and once
// it is shown the game clock stands still. Everything that leaves the panel for the match or the
// menu starts the clock first, so the fades that follow can run. The settings open and close
// without a fade from here, as nothing fades while the clock stands.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class PauseMenu : public engine::Behaviour<PauseMenu> {
 public:
  static inline PauseMenu* Instance = nullptr;

  engine::CanvasGroup* pausePanel = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Button handlers.
  void Pause();
  void Resume();
  void Home();
  void OpenSettings();
  // Back from the settings: to the Pause panel during a match, else to the main menu.
  void CloseSettings();

 private:
  engine::Routine StopClockOnceShown();
};

}  // namespace game

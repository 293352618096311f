#include "game/world/ButtonsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Counter.h"
#include "game/shell/MainMenu.h"
#include "game/world/PlayerPointsManager.h"

namespace game {

void ButtonsManager::Awake() { engine::ClaimInstance(Instance, this); }

void ButtonsManager::Start() { pointsManager = PlayerPointsManager::Instance; }

void ButtonsManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void ButtonsManager::VisitReferences(engine::ReferenceMap& map) {
  map(pointsManager);
  map(revealButton);
}

void ButtonsManager::SetRaycastTarget(bool enable) {
  if (!revealButton) return;
  if (auto* image = revealButton->GetComponent<engine::Image>()) image->raycastTarget = enable;
}

void ButtonsManager::AddPoints() {
  if (!pointsManager) return;
  pointsManager->currentPoints = AddSaturating(pointsManager->currentPoints, kAddedPoints);
  pointsManager->UpdatePointsText();
  // Stored at once: points given and then lost by leaving before the next reveal would be a
  // gift taken back.
  pointsManager->SavePoints();
}

void ButtonsManager::BackToGame(int sceneIndex) {
  // A scene the build lacks would leave the menu's cover over the screen for good.
  if (!engine::Scenes().HasScene(sceneIndex)) {
    engine::Log::Error("the way back names scene {}, which the build does not have", sceneIndex);
    return;
  }
  if (MainMenu::Instance) MainMenu::Instance->BuilWorld(sceneIndex);
  else engine::Scenes().LoadScene(sceneIndex);
}

}  // namespace game

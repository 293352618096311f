/*
 * Start settles what the game scene offers of the build world, from progress and points read at
 * that moment, and BuilWorld later opens that world on request. Merge rewards are turned off
 * whatever the stored flags say; only the entry and the remaining puzzle interface depend on them.
 */
#include "game/world/BaseManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/economy/CollectablesManager.h"
#include "game/field/MergeManager.h"
#include "game/shell/MainMenu.h"
#include "game/world/PrefabManager.h"

namespace game {

void BaseManager::Awake() { engine::ClaimInstance(Instance, this); }

void BaseManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void BaseManager::VisitReferences(engine::ReferenceMap& map) {
  map(redDot);
  map(buildUIButton);
  map(puzzleObjexts);
  map(puzzleUI);
}

void BaseManager::Start() {
  int completed = PrefabManager::areasCompletedKey.Get();
  int points = CollectablesManager::puzzleKey.Get();
  firstBuild = buildFirstKey.Get();
  NoMorePuzzles();
  // Either flag keeps the entry. The interface goes only together with the button, so without an
  // assigned button it is left as it is.
  if (!japanOnKey.Get() && !firstBuild && buildUIButton) {
    buildUIButton->SetActive(false);
    for (engine::GameObject* o : puzzleUI)
      if (o) o->SetActive(false);
    NoMorePuzzles();
  }
  // With a worldNumber of 3, 2 completed areas and 10 points light the dot; 3 completed areas or 0
  // points turn it off.
  if (redDot) redDot->SetActive(completed < worldNumber && points > 0);
}

void BaseManager::NoMorePuzzles() {
  if (MergeManager::Instance) MergeManager::Instance->NoMoreRewardPuzzle();
  for (engine::GameObject* o : puzzleObjexts)
    if (o) o->SetActive(false);
}

void BaseManager::BuilWorld(int sceneIndex) {
  // A scene the build lacks would leave the menu's cover over the screen for good.
  if (!engine::Scenes().HasScene(sceneIndex)) {
    engine::Log::Error("the build world's entry names scene {}, which the build does not have", sceneIndex);
    return;
  }
  if (MainMenu::Instance) MainMenu::Instance->BuilWorld(sceneIndex);
  else engine::Scenes().LoadScene(sceneIndex);
}

}  // namespace game

#include "game/custom/BuildYourOwnManager.h"

#include "engine/core/GameObject.h"
#include "game/field/Fruit.h"

namespace game {

void BuildYourOwnManager::Awake() { engine::ClaimInstance(Instance, this); }

void BuildYourOwnManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void BuildYourOwnManager::VisitReferences(engine::ReferenceMap& map) {
  for (Fruit*& f : selectedWobbinsPrefabs) map(f);
  for (Fruit*& f : chosen) map(f);
}

void BuildYourOwnManager::AllMenusComplete() {
  selectedWobbinsPrefabs.fill(nullptr);
  for (size_t slot = 0; slot < chosen.size(); ++slot) selectedWobbinsPrefabs[slot] = chosen[slot];
  allMenuComplete = true;
}

}  // namespace game

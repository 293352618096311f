#include "game/economy/ModesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "game/sound/AudioManager.h"
#include "game/tasks/AchievementManager.h"

namespace game {

void ModesManager::Awake() { engine::ClaimInstance(Instance, this); }

void ModesManager::Start() {
  LoadData();
  ModesData* mode = CurrentMode();
  if (mode && !mode->brainRotSounds.empty() && AudioManager::Instance) AudioManager::Instance->SetBRSounds(mode->brainRotSounds);
}

void ModesManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void ModesManager::VisitReferences(engine::ReferenceMap& map) { map(progressionImage); }

void ModesManager::LoadData() {
  engine::PrefsStore& prefs = engine::Prefs();
  modes = prefs.GetInt("Modes", 7);
  for (size_t i = 0; i < modesData.size(); ++i) {
    modesData[i].isPassed = prefs.GetInt("ModesPassed" + std::to_string(i), 0) == 1;
    modesData[i].finalBoss = prefs.GetInt("ModesBoss" + std::to_string(i), 0) == 1;
  }
}

ModesManager::ModesData* ModesManager::CurrentMode() {
  if (modes < 0 || modes >= static_cast<int>(modesData.size())) return nullptr;
  return &modesData[static_cast<size_t>(modes)];
}

void ModesManager::AlDoispelea() {
  ModesData* mode = CurrentMode();
  if (!mode || mode->isPassed || !mode->selectedModeProgressionPassed || mode->finalBoss) return;
  mode->isPassed = true;
  if (progressionImage) progressionImage->sprite = mode->selectedModeProgressionPassed;
  engine::Prefs().SetInt("ModesPassed" + std::to_string(modes), 1);
}

void ModesManager::FinalBoss() {
  if (AchievementManager::instance) AchievementManager::instance->PlusProgress("boss", 1);
  ModesData* mode = CurrentMode();
  if (!mode || mode->finalBoss || !mode->selectedModeProgressionBoss) return;
  mode->finalBoss = true;
  if (progressionImage) progressionImage->sprite = mode->selectedModeProgressionBoss;
  engine::Prefs().SetInt("ModesBoss" + std::to_string(modes), 1);
}

}  // namespace game

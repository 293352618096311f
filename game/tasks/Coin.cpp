/*
 * Maps calls without arguments to fixed task ids and passes them to the store's AddProgress with
 * the value 1. That value is a level to reach, not an amount to add, so repeating a call changes
 * nothing for a task already at 1 or more.
 */
#include "game/tasks/Coin.h"

#include "engine/core/Log.h"
#include "game/tasks/AchievementManager.h"

namespace game {

void Coin::Report(const char* taskId) {
  if (AchievementManager* store = AchievementManager::instance) store->AddProgress(taskId, 1);
}

void Coin::PlayAny() { Report("any"); }
void Coin::PlayCroco() { Report("croco"); }
void Coin::PlayMuscle() { Report("muscle"); }
void Coin::Points() { Report("points"); }
void Coin::PointsCroco() { Report("crocopoints"); }
void Coin::PointsMuscle() { Report("musclepoints"); }
void Coin::GetOranges() { Report("oranges"); }
void Coin::UseMix() { Report("mix"); }
void Coin::UseRevive() { Report("revive"); }
void Coin::UnlockArea() { Report("area"); }
// The store itself adds to "achiv" for each completion it is notified of; this call can only lift
// a count of 0 to 1.
void Coin::CompleteAchievement() { Report("achiv"); }
void Coin::GetCroco() { Report("croco-capy"); }
void Coin::GetMuscle() { Report("muscle-capy"); }
void Coin::DoubleCrocs() { Report("doublecroc"); }
void Coin::DoubleMuscles() { Report("doublemuscle"); }

void Coin::ResetCoin() {
  engine::Log::Info("vihg");
  if (AchievementManager* store = AchievementManager::instance) store->ResetProgress("Coin", 0);
}

}  // namespace game

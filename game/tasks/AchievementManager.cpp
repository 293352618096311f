#include "game/tasks/AchievementManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {
bool SameId(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

void AchievementManager::Achievement::AddToProgress(int amount) {
  if (isCompleted) return;
  currentProgress += amount;
  if (currentProgress >= goal) {
    currentProgress = goal;
    isCompleted = true;
  }
}

void AchievementManager::Achievement::IncrementProgress(int amount) {
  if (isCompleted || currentProgress >= amount) return;
  currentProgress = amount;
  if (amount >= goal) {
    currentProgress = goal;
    isCompleted = true;
  }
}

StoredInt AchievementManager::ProgressKey(const std::string& achievementName) {
  return {achievementName + "_progress"};
}

StoredFlag AchievementManager::CompletedKey(const std::string& achievementName) {
  return {achievementName + "_completed"};
}

void AchievementManager::Achievement::SaveProgress() const {
  ProgressKey(achievementName).Set(currentProgress);
  CompletedKey(achievementName).Set(isCompleted);
}

void AchievementManager::Awake() { engine::ClaimInstance(instance, this); }

void AchievementManager::OnDestroy() { engine::ReleaseInstance(instance, this); }

void AchievementManager::PlusProgress(std::string_view itemName, int amount) {
  for (Achievement& a : achievements)
    if (SameId(a.currency, itemName)) a.AddToProgress(amount);
}

void AchievementManager::AddProgress(std::string_view itemName, int amount) {
  for (Achievement& a : achievements)
    if (SameId(a.currency, itemName)) a.IncrementProgress(amount);
}

void AchievementManager::SaveAllAchievements() const {
  for (const Achievement& a : achievements) a.SaveProgress();
}

}  // namespace game

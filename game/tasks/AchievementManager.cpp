/*
 * Matches reported events to tasks by id, advances them in memory and shows a card for a task that
 * a report brings to its goal. A closing task calls back into the manager, which counts the
 * completion as an event of its own, queues the card and lets a routine work through the queue.
 * Start wires the tasks to the manager and loads them before levelling the groups, and saving on
 * destruction depends on that load. Progress reports store nothing, while claims and full resets
 * are written at once.
 */
#include "game/tasks/AchievementManager.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/content/TaskContent.h"
#include "game/core/Counter.h"
#include "game/tasks/AchievementNotification.h"

namespace game {

void AchievementManager::Achievement::Complete() {
  // Both fields are set before the notification is requested, because that request reports "achiv"
  // to the same list; a task still open here could be advanced and completed a second time.
  currentProgress = goal;
  isCompleted = true;
  if (achievementManager) achievementManager->EnqueueAchievementNotification(achievementName, achievementDescription, icon);
}

// With goal 10 and progress 4, a report of 3 is ignored, 7 raises it to 7, and 12 ends at 10
// because Complete cuts it to the goal.
void AchievementManager::Achievement::IncrementProgress(int amount) {
  if (isCompleted || currentProgress >= amount) return;
  currentProgress = amount;
  if (amount >= goal) Complete();
}

void AchievementManager::Achievement::AddToProgress(int amount) {
  if (isCompleted) return;
  currentProgress = AddSaturating(currentProgress, amount);
  if (currentProgress >= goal) Complete();
}

void AchievementManager::Achievement::ResettProgress(int amount) {
  if (!isCompleted) currentProgress = amount;
}

// Changing a title points the task at different keys, so its old progress is no longer found; two
// tasks with one title would share their state.
StoredInt AchievementManager::ProgressKey(const std::string& achievementName) { return {achievementName + "_progress"}; }

StoredFlag AchievementManager::CompletedKey(const std::string& achievementName) { return {achievementName + "_completed"}; }

StoredFlag AchievementManager::CollectedKey(const std::string& achievementName) { return {achievementName + "_isCollected"}; }

void AchievementManager::Achievement::SaveProgress() const {
  ProgressKey(achievementName).Set(currentProgress);
  CompletedKey(achievementName).Set(isCompleted);
}

void AchievementManager::Achievement::LoadProgress() {
  StoredInt progressKey = ProgressKey(achievementName);
  currentProgress = progressKey.Get();
  if (currentProgress < 0) {
    engine::Log::Warning("stored {} is {}; the task counts from 0", progressKey.key, currentProgress);
    currentProgress = 0;
  }
  // An open task whose goal has dropped to its stored progress or below stays open here; the sync
  // in Start closes it without a notification.
  isCompleted = CompletedKey(achievementName).Get();
  isCollected = CollectedKey(achievementName).Get();
  // A finished task shows its goal, even if the goal has come down since it was stored.
  if (isCompleted) currentProgress = std::min(currentProgress, goal);
}

void AchievementManager::Awake() { engine::ClaimInstance(instance, this); }

void AchievementManager::Start() {
  // A duplicate stops here with loaded_ still false, so its tasks are not written over the stored
  // ones when it goes.
  if (instance != this) return;
  for (Achievement& a : achievements) a.Initialize(this);
  LoadAllAchievements();
  loaded_ = true;
  SyncProgressToHighestInCurrencyGroups();
}

void AchievementManager::OnDestroy() {
  if (instance == this && loaded_) SaveAllAchievements();
  engine::ReleaseInstance(instance, this);
}

void AchievementManager::AddProgress(std::string_view itemName, int amount) {
  for (Achievement& a : achievements)
    if (SameTaskId(a.currency, itemName)) a.IncrementProgress(amount);
}

// Completing a task in this loop runs PlusProgress again over the same vector, so nothing reached
// from a report may add or remove tasks.
void AchievementManager::PlusProgress(std::string_view itemName, int amount) {
  for (Achievement& a : achievements)
    if (SameTaskId(a.currency, itemName)) a.AddToProgress(amount);
}

void AchievementManager::ResetProgress(std::string_view itemName, int amount) {
  for (Achievement& a : achievements)
    if (SameTaskId(a.currency, itemName)) a.ResettProgress(amount);
}

void AchievementManager::SaveAllAchievements() const {
  for (const Achievement& a : achievements) a.SaveProgress();
}

void AchievementManager::LoadAllAchievements() {
  for (Achievement& a : achievements) a.LoadProgress();
}

void AchievementManager::AchievementRewardCollected(Achievement& achievement) {
  achievement.isCollected = true;
  CollectedKey(achievement.achievementName).Set(true);
}

void AchievementManager::ResetAllAchievements() {
  for (Achievement& a : achievements) {
    a.currentProgress = 0;
    a.isCompleted = false;
    a.isCollected = false;
    ProgressKey(a.achievementName).Set(0);
    CompletedKey(a.achievementName).Set(false);
    CollectedKey(a.achievementName).Set(false);
  }
  newBestScoreKey.Set(0);
}

// The first pass finds the highest progress per id and the second applies it, so list order does
// not matter. Tiers at 5 of 5 (closed), 7 of 10 and 2 of 20 give 7: the last rises to 7 and the
// closed one stays at 5.
void AchievementManager::SyncProgressToHighestInCurrencyGroups() {
  std::map<std::string, int> highest;
  for (const Achievement& a : achievements) {
    auto [it, fresh] = highest.emplace(a.currency, a.currentProgress);
    if (!fresh) it->second = std::max(it->second, a.currentProgress);
  }
  for (Achievement& a : achievements) {
    if (a.isCompleted) continue;
    a.currentProgress = highest[a.currency];
    if (a.currentProgress >= a.goal) {
      // Set directly rather than through Complete, which would queue a card and count towards
      // "achiv".
      a.currentProgress = a.goal;
      a.isCompleted = true;
    }
  }
}

void AchievementManager::EnqueueAchievementNotification(const std::string& achievementName,
                                                        const std::string& achievementDescription,
                                                        std::shared_ptr<engine::Sprite> achievementIcon) {
  // The task that completed is closed already, so it does not count itself; a task this
  // completes queues its own notification first.
  PlusProgress("achiv", 1);
  notificationQueue.push_back({achievementName, achievementDescription, std::move(achievementIcon)});
  if (!isDisplayingNotification) StartRoutine(DisplayNotification());
}

engine::Routine AchievementManager::DisplayNotification() {
  while (!notificationQueue.empty()) {
    isDisplayingNotification = true;
    AchievementNotificationData shown = std::move(notificationQueue.front());
    notificationQueue.pop_front();
    // Without a template the entry is used up after the gap alone. With a card, starts are about
    // 2.3 seconds apart: 2.0 shown plus 0.3.
    if (notificationPrefab) {
      engine::GameObject* copy =
          engine::Instantiate(*notificationPrefab, notificationParent ? notificationParent->gameObject() : nullptr);
      if (auto* notification = copy->GetComponent<AchievementNotification>()) {
        notification->DisplayAchievement(shown.name, shown.description, shown.icon);
        co_await engine::Wait(kNotificationSeconds);
      }
    }
    co_await engine::Wait(kNotificationGapSeconds);
  }
  isDisplayingNotification = false;
}

void AchievementManager::VisitReferences(engine::ReferenceMap& map) { map(notificationParent); }

}  // namespace game

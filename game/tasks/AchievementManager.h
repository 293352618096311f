#pragma once
// The task store: tasks advance when the game reports events by task id, are stored under keys
// made from their titles, and each task completed by a report shows a notification in turn.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/StoredKey.h"

namespace engine {
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class AchievementManager : public engine::Behaviour<AchievementManager> {
 public:
  struct Achievement {
    std::string achievementName{};  // also the prefix of the task's stored keys
    std::string achievementDescription{};
    std::string currency{};  // the task id reports are matched on
    std::shared_ptr<engine::Sprite> icon{};
    int goal = 1;
    int currentProgress = 0;
    bool isCompleted = false;
    bool showProgressBar = true;
    int coinsToReward = 0;
    bool isCollected = false;
    // Set on start; a task without it completes without a notification.
    AchievementManager* achievementManager = nullptr;

    void Initialize(AchievementManager* manager) { achievementManager = manager; }
    // A value was reached: progress rises to it, never falls.
    void IncrementProgress(int amount);
    // Something happened `amount` times.
    void AddToProgress(int amount);
    void ResettProgress(int amount);
    bool IsCompleted() const { return isCompleted; }
    bool IsCollected() const { return isCollected; }
    // Progress and completion; the claim is stored when it is made.
    void SaveProgress() const;
    void LoadProgress();

   private:
    void Complete();
  };

  struct AchievementNotificationData {
    std::string name;
    std::string description;
    std::shared_ptr<engine::Sprite> icon;
  };

  // How long a notification stays before the next one is taken from the queue.
  static constexpr double kNotificationSeconds = 2.0;
  static constexpr double kNotificationGapSeconds = 0.3;

  static inline AchievementManager* instance = nullptr;
  // A task's stored state, under keys made from its title.
  static StoredInt ProgressKey(const std::string& achievementName);
  static StoredFlag CompletedKey(const std::string& achievementName);
  static StoredFlag CollectedKey(const std::string& achievementName);

  // In panel order.
  std::vector<Achievement> achievements;
  // A template carrying an AchievementNotification, copied under notificationParent.
  const engine::GameObject* notificationPrefab = nullptr;
  engine::Transform* notificationParent = nullptr;
  std::deque<AchievementNotificationData> notificationQueue;
  bool isDisplayingNotification = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Reports reach every task whose id equals `itemName` without regard to letter case; none of
  // them stores anything.
  // A value `amount` was reached: each such task rises to it if it is higher.
  void AddProgress(std::string_view itemName, int amount);
  // An event happened `amount` times: each such task advances by it.
  void PlusProgress(std::string_view itemName, int amount);
  // Open tasks with this id start again from `amount`.
  void ResetProgress(std::string_view itemName, int amount);

  // Progress lives in memory between saves: the end of a match stores it, and so does the
  // store going away with its scene, so a task shown as done never comes back undone.
  void SaveAllAchievements() const;
  void LoadAllAchievements();
  void AchievementRewardCollected(Achievement& achievement);
  // Every task open again at 0, and the best score of the period with them.
  void ResetAllAchievements();
  // Tasks that share an id (exactly, letter case included) are tiers of one goal: each open one
  // catches up with the furthest of its group. No notification, nothing stored.
  void SyncProgressToHighestInCurrencyGroups();
  void EnqueueAchievementNotification(const std::string& achievementName, const std::string& achievementDescription,
                                      std::shared_ptr<engine::Sprite> achievementIcon);

  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  engine::Routine DisplayNotification();

  // The stored progress has been read; before that there is nothing of ours to store.
  bool loaded_ = false;
};

}  // namespace game

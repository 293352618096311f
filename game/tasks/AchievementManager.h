#pragma once
// The task store: tasks advance when the game reports events by task id.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/StoredKey.h"

namespace game {

class AchievementManager : public engine::Behaviour<AchievementManager> {
 public:
  struct Achievement {
    std::string achievementName;
    std::string currency;  // the task id reports are matched on
    int goal = 1;
    int currentProgress = 0;
    bool isCompleted = false;

    void AddToProgress(int amount);
    // A value was reached: progress rises to it, never falls.
    void IncrementProgress(int amount);
    void SaveProgress() const;
  };

  static inline AchievementManager* instance = nullptr;
  // A task's stored progress and completion, under keys made from its name.
  static StoredInt ProgressKey(const std::string& achievementName);
  static StoredFlag CompletedKey(const std::string& achievementName);

  std::vector<Achievement> achievements;

  void Awake() override;
  void OnDestroy() override;

  // An event happened `amount` times: every task with this id (letter case aside) advances.
  void PlusProgress(std::string_view itemName, int amount);
  // A value `amount` was reached: every task with this id rises to it if it is higher.
  void AddProgress(std::string_view itemName, int amount);
  // Progress lives in memory between saves; the end of a match stores it.
  void SaveAllAchievements() const;
};

}  // namespace game

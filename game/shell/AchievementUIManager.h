#pragma once
// The tasks panel: one row per task, claimable ones first while there are any; a completed task
// pulses until its coins are claimed. A red marker on the panel's button shows that something is
// waiting, and when the task period ends every task starts over with the period's best score.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/tasks/AchievementManager.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AchievementUIManager : public engine::Behaviour<AchievementUIManager> {
 public:
  using Achievement = AchievementManager::Achievement;

  static inline AchievementUIManager* Instance = nullptr;

  // One row; see the row template of the scene for the names of its parts.
  const engine::GameObject* achievementUIPrefab = nullptr;
  engine::Transform* achievementListParent = nullptr;
  engine::RectTransform* achievementListContent = nullptr;
  AchievementManager* achievementManager = nullptr;
  engine::GameObject* achievementPanel = nullptr;
  // A coin reward copied under the panel for each claim.
  const engine::GameObject* rewardCoinsObj = nullptr;
  // The wallet's coin display the claimed coins fly to.
  engine::GameObject* rewardCoinsTarget = nullptr;
  engine::GameObject* redDot = nullptr;
  engine::Color completedColor{0, 1, 0, 1};
  engine::Color incompleteColor{0, 0, 1, 1};
  float achievementUIHeight = 290;
  engine::Text* achievementSummaryText = nullptr;
  std::shared_ptr<engine::Sprite> imageAchiveNormal;
  std::shared_ptr<engine::Sprite> imageAchiveCollect;
  bool uiOn = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void ToggleAchievementPanelOn();
  void ToggleAchievementPanelOff();
  // Rows for `list`, or for the store's own order when it is null.
  void PopulateAchievementUI(const std::vector<Achievement*>* list = nullptr);
  void UpdateAchievementSummary();
  void UpdateAchievementUI();
  void CheckAndNotifyUncollectedRewards();
  // The end of the task period.
  void TimeCompleteCallback();

  // Claimable, then open, then claimed, each group in the store's order.
  std::vector<Achievement*> GetSortedAchievementsWithUncollectedFirst() const;

 private:
  struct Row {
    engine::GameObject* object;
    engine::Image* background;
    engine::Button* button;
    engine::GameObject* completedImage;
    engine::GameObject* coins;
    engine::Text* collected;
    engine::GameObject* progressBar;
  };
  Row FillRow(engine::GameObject* object, Achievement& achievement);
  void ClickedButton(const Row& row, Achievement& achievement, engine::Tween pulse);
  // The coins fly from `from` to the wallet's display, and reach the wallet at once.
  void PayClaim(int coins, const engine::GameObject& from);
  bool CheckForUncollectedRewards() const;

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

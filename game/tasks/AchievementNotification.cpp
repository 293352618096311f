/*
 * Fills a card's widgets, skipping those not set, switches its object on and starts a routine that
 * destroys the whole object when the time is up.
 */
#include "game/tasks/AchievementNotification.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void AchievementNotification::DisplayAchievement(const std::string& achievementName,
                                                 const std::string& achievementDescription,
                                                 std::shared_ptr<engine::Sprite> achievementIcon) {
  if (achievementNameText) achievementNameText->text = achievementName;
  if (achievementDescriptionText) achievementDescriptionText->text = achievementDescription;
  if (achievementIconImage) achievementIconImage->sprite = std::move(achievementIcon);
  // Switched on after the widgets are filled, so the card does not appear with the template's own
  // texts.
  gameObject()->SetActive(true);
  StartRoutine(RemoveAfterDisplay());
}

engine::Routine AchievementNotification::RemoveAfterDisplay() {
  co_await engine::Wait(displayDuration);
  engine::Destroy(gameObject());
}

void AchievementNotification::VisitReferences(engine::ReferenceMap& map) {
  map(achievementNameText);
  map(achievementDescriptionText);
  map(achievementIconImage);
}

}  // namespace game

#pragma once
// The small card that shows one completed task for a moment, then removes itself.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class AchievementNotification : public engine::Behaviour<AchievementNotification> {
 public:
  engine::Text* achievementNameText = nullptr;
  engine::Text* achievementDescriptionText = nullptr;
  engine::Image* achievementIconImage = nullptr;
  // Seconds of game time the card stays.
  float displayDuration = 1.5f;

  void DisplayAchievement(const std::string& achievementName, const std::string& achievementDescription,
                          std::shared_ptr<engine::Sprite> achievementIcon);

  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  engine::Routine RemoveAfterDisplay();
};

}  // namespace game

#include "game/scenes/TaskScene.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/TaskArt.h"
#include "game/art/UiArt.h"
#include "game/scenes/Actions.h"
#include "game/scenes/ScenePalette.h"
#include "game/scenes/UiBuilder.h"
#include "game/shell/UIManager.h"
#include "game/tasks/AchievementManager.h"
#include "game/tasks/AchievementNotification.h"
#include "game/tasks/Coin.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kCardSize(860, 170);
constexpr Color kCard = Color::Hex(0xfff8ea);

engine::RectTransform* TemplateRect(GameObject* parent, const std::string& name, const ui::Place& place) {
  auto* rect = parent->CreateChild(name)->AddComponent<engine::RectTransform>();
  rect->SetAnchors(place.anchorMin, place.anchorMax);
  rect->SetSizeDelta(place.size);
  rect->SetAnchoredPosition(place.position);
  return rect;
}

engine::Text* TemplateLabel(GameObject* parent, const std::string& name, const ui::Place& place, int fontSize,
                            Color color) {
  auto* label = TemplateRect(parent, name, place)->gameObject()->AddComponent<engine::Text>();
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = engine::TextAnchor::MiddleLeft;
  label->raycastTarget = false;
  return label;
}

// The card fills the place the scene keeps for notifications; touches pass through it.
std::unique_ptr<GameObject> MakeNotification(art::ArtCache& art) {
  auto card = engine::MakeTemplate("AchievementNotification");
  auto* rect = card->AddComponent<engine::RectTransform>();
  rect->SetAnchors(Vec2(0), Vec2(1));
  rect->SetSizeDelta(Vec2(0));
  auto* background = card->AddComponent<engine::Image>();
  background->sprite = art::PanelSprite(art, kCardSize, kCard);
  background->raycastTarget = false;

  auto* icon = TemplateRect(card.get(), "Icon", ui::At(Vec2(0, 0.5f), Vec2(100, 0), Vec2(120)))
                   ->gameObject()
                   ->AddComponent<engine::Image>();
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  auto* notification = card->AddComponent<AchievementNotification>();
  notification->achievementIconImage = icon;
  notification->achievementNameText =
      TemplateLabel(card.get(), "AchievementName", {Vec2(0.21f, 0.5f), Vec2(0.96f, 0.92f), Vec2(0), Vec2(0)}, 50,
                    palette::kTitle);
  notification->achievementDescriptionText =
      TemplateLabel(card.get(), "AchievementDescription", {Vec2(0.21f, 0.1f), Vec2(0.96f, 0.5f), Vec2(0), Vec2(0)}, 38,
                    palette::kInk);
  // Shown by the notification itself once it is filled in.
  card->SetActive(false);
  return card;
}

}  // namespace

std::vector<ReportedTaskId> ReportedTaskIds(int modeCount) {
  constexpr int kAny = std::numeric_limits<int>::max();
  std::vector<ReportedTaskId> ids = {{"points", kAny}, {"mode", kAny},  {"coins", kAny}, {"shake", kAny},
                                     {"hammer", kAny}, {"revive", kAny}, {"boss", kAny},  {"achiv", kAny},
                                     {"any", 1}};
  for (int mode = 0; mode < modeCount; ++mode) {
    ids.push_back({"points" + std::to_string(mode), kAny});
    ids.push_back({"mode" + std::to_string(mode), kAny});
  }
  return ids;
}

TaskAssets::TaskAssets(std::vector<TaskContent> loaded, art::ArtCache& art)
    : tasks(std::move(loaded)), notification(MakeNotification(art)) {
  for (const TaskContent& t : tasks) icons.emplace(t.icon, art::TaskIconSprite(art, t.icon));
}

void BuildTaskStore(engine::Scene& scene, const GameField& field, const GameScreens& screens, const TaskAssets& assets) {
  GameObject* storeObject = scene.CreateObject("AchievementManager");
  auto* store = storeObject->AddComponent<AchievementManager>();
  for (const TaskContent& t : assets.tasks)
    store->achievements.push_back({.achievementName = t.title,
                                   .achievementDescription = t.description,
                                   .currency = t.id,
                                   .icon = assets.icons.at(t.icon),
                                   .goal = t.goal,
                                   .showProgressBar = t.showProgressBar,
                                   .coinsToReward = t.reward});

  // Near the top, over the score: above every panel, under the full-screen covers.
  GameObject* place =
      ui::Rect(scene, field.canvas->gameObject(), "Notifications", ui::At(Vec2(0.5f, 1), Vec2(0, -250), kCardSize))
          ->gameObject();
  place->transform().SetSiblingIndex(screens.covers.stopTouch->transform().GetSiblingIndex());
  store->notificationPrefab = assets.notification.get();
  store->notificationParent = &place->transform();

  // Pressing Play starts a match in whatever mode.
  storeObject->AddComponent<Coin>();
  screens.controller->playButton->GetComponent<engine::Button>()->onClick.AddListener([] {
    std::string error;
    if (!Actions().Invoke("Coin.PlayAny", {}, error)) engine::Log::Warning("PlayButton: {}", error);
  });
}

}  // namespace game

/*
 * Makes the reusable parts of the task screens once, then wires them into each scene that is
 * built. TaskAssets paints the sprites and assembles the notification card and the task row as
 * inactive templates. BuildTasksPanel lays out the fixed part of the panel and returns the pieces
 * that change, and BuildTaskStore joins both to the store, the timer and the panel's manager. The
 * panels and covers must therefore exist before BuildTaskStore runs. The scene receives plain
 * pointers to the templates, so the TaskAssets object has to outlive it.
 */
#include "game/scenes/TaskScene.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/art/TaskArt.h"
#include "game/art/UiArt.h"
#include "game/scenes/Actions.h"
#include "game/scenes/RewardScene.h"
#include "game/scenes/ScenePalette.h"
#include "game/scenes/UiBuilder.h"
#include "game/shell/AchievementUIManager.h"
#include "game/shell/ButtonFace.h"
#include "game/shell/TaskCardPlace.h"
#include "game/shell/UIManager.h"
#include "game/tasks/AchievementManager.h"
#include "game/tasks/AchievementNotification.h"
#include "game/tasks/Coin.h"
#include "game/tasks/WeeklyTimer.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Color kCard = palette::kCard;
// A row of the tasks panel, and the step from one row to the next.
constexpr Vec2 kRowSize(860, 260);
// The step is a row's height of 260 plus a gap of 30. The grid's spacing is derived from it, and
// the panel's manager gets the same value.
constexpr float kRowStep = 290;
// These two colours are baked into the two row backgrounds in TaskAssets, and the manager switches
// between those sprites. The template itself starts with the open one.
constexpr Color kRowOpen = Color::Hex(0xfff8ea);
constexpr Color kRowReady = Color::Hex(0xffe08a);
constexpr Color kClaim = palette::kGo;

// Does the work of ui::Rect for a template: the child is created through its parent, so no scene
// is needed. The parent must not be null.
engine::RectTransform* TemplateRect(GameObject* parent, const std::string& name, const ui::Place& place) {
  auto* rect = parent->CreateChild(name)->AddComponent<engine::RectTransform>();
  rect->SetAnchors(place.anchorMin, place.anchorMax);
  rect->SetSizeDelta(place.size);
  rect->SetAnchoredPosition(place.position);
  return rect;
}

// The text stays empty until a copy is filled in. Labels ignore touches, so a press on the words
// reaches whatever lies beneath them.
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
  // The sprite is painted at the size of the place made in BuildTaskStore. The card stretches over
  // that place, so both must go on using kTaskCardSize or the picture will be distorted.
  background->sprite = art::PanelSprite(art, kTaskCardSize, kCard);
  background->raycastTarget = false;

  // The icon covers 40 to 160 from the card's left edge. The texts begin at 0.21 of 860, about
  // 181, which keeps them some 20 clear of it.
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

// Parts the panel finds by name: see AchievementUIManager. Text anchored in fractions of the row.
std::unique_ptr<GameObject> MakeTaskRow(art::ArtCache& art) {
  auto row = engine::MakeTemplate("AchievementRow");
  auto* rect = row->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta(kRowSize);
  // The row's own rectangle takes the touches and pulses while its coins wait; what it shows is
  // its face, which shrinks while the row is held.
  row->AddComponent<engine::Image>()->color = Color::Clear();
  // All visible parts go under the face, so they shrink together while the row's own touch area
  // keeps its size.
  GameObject* face = TemplateRect(row.get(), "Face", ui::Fill())->gameObject();
  auto* background = face->AddComponent<engine::Image>();
  background->sprite = art::PanelSprite(art, kRowSize, kRowOpen);
  background->raycastTarget = false;
  row->AddComponent<engine::Button>()->targetGraphic = background;
  row->AddComponent<ButtonFace>()->face = face;
  // The listeners this adds hold only action names and no pointer to the template, so nothing in
  // them ties a press to this particular row.
  ui::BlocksDropper(row.get());

  auto* icon = TemplateRect(face, "Icon", ui::At(Vec2(0, 0.5f), Vec2(105, 10), Vec2(140)))
                   ->gameObject()
                   ->AddComponent<engine::Image>();
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  TemplateLabel(face, "AchievementName", {Vec2(0.22f, 0.64f), Vec2(0.72f, 0.92f), Vec2(0), Vec2(0)}, 46,
                palette::kTitle);
  TemplateLabel(face, "AchievementDescription", {Vec2(0.22f, 0.38f), Vec2(0.72f, 0.64f), Vec2(0), Vec2(0)}, 34,
                palette::kInk);

  // The anchors span half of the row's 860 width and a fifth of its 260 height, which gives 430 by
  // 52, the size the track sprite is painted at. Changing kRowSize or these fractions means
  // changing the sprite's size too.
  GameObject* bar = TemplateRect(face, "ProgressBar", {Vec2(0.22f, 0.1f), Vec2(0.72f, 0.3f), Vec2(0), Vec2(0)})
                        ->gameObject();
  auto* track = bar->AddComponent<engine::Image>();
  track->sprite = art::PanelSprite(art, Vec2(430, 52), Color::Hex(0xe8d6b8), 20);
  track->raycastTarget = false;
  // A size of -8 beyond full anchors insets the area by 4 on every side, so the fill is 44 high
  // inside the 52 high track and leaves a rim visible.
  GameObject* fillArea = TemplateRect(bar, "FillArea", {Vec2(0), Vec2(1), Vec2(0), Vec2(-8)})->gameObject();
  auto* fill = TemplateRect(fillArea, "Fill", {Vec2(0), Vec2(1), Vec2(0), Vec2(0)})->gameObject();
  auto* fillImage = fill->AddComponent<engine::Image>();
  fillImage->sprite = art::PanelSprite(art, Vec2(430, 44), Color::White(), 18);
  fillImage->raycastTarget = false;
  auto* slider = bar->AddComponent<engine::Slider>();
  slider->fillRect = fill->GetComponent<engine::RectTransform>();
  // The slider only displays progress; the player must not be able to drag it.
  slider->interactable = false;
  // Added after the fill area, so the figures are drawn over the bar and not hidden by it.
  engine::Text* progress = TemplateLabel(bar, "Progress", {Vec2(0), Vec2(1), Vec2(0), Vec2(0)}, 30, palette::kInk);
  progress->alignment = engine::TextAnchor::MiddleCenter;

  // The tick is centred 120 from the right edge, on the same spot as the coins below, and both are
  // left active here. The manager has to choose which of them a row shows.
  auto* done = TemplateRect(face, "CompletedImage", ui::At(Vec2(1, 0.5f), Vec2(-120, 0), Vec2(110)))
                   ->gameObject()
                   ->AddComponent<engine::Image>();
  done->sprite = art::IconSprite(art, art::Icon::Available);
  done->preserveAspect = true;
  done->raycastTarget = false;

  // The group covers 640 to 840 of the row's width, clear of the texts, which end at about 619.
  // Grouping the icon and the amount lets one switch hide both.
  GameObject* coins = TemplateRect(face, "Coins", ui::At(Vec2(1, 0.5f), Vec2(-120, 30), Vec2(200, 80)))->gameObject();
  auto* coin = TemplateRect(coins, "CoinIcon", ui::At(Vec2(0, 0.5f), Vec2(35, 0), Vec2(64)))
                   ->gameObject()
                   ->AddComponent<engine::Image>();
  coin->sprite = art::IconSprite(art, art::Icon::Coin);
  coin->preserveAspect = true;
  coin->raycastTarget = false;
  TemplateLabel(coins, "CoinsReward", {Vec2(0.38f, 0), Vec2(1), Vec2(0), Vec2(0)}, 44, palette::kInk);

  // The label's top is 25 below the row's middle and the coins' lower edge is 10 below it, so the
  // two can show together with 15 between them.
  engine::Text* collected =
      TemplateLabel(face, "Collected", ui::At(Vec2(1, 0.5f), Vec2(-120, -55), Vec2(220, 60)), 38, kClaim);
  collected->alignment = engine::TextAnchor::MiddleCenter;
  row->SetActive(false);
  return row;
}

}  // namespace

TasksScreen BuildTasksPanel(PanelBuilder& b) {
  GameObject* panel = b.Panel(UIPanels::Tasks);
  b.Backdrop(panel, palette::kShade);
  GameObject* card = b.Card(panel, Vec2(960, 1560));
  b.Text(card, "Title", ui::At(Vec2(0.5f, 1), Vec2(0, -95), Vec2(800, 120)), "Daily tasks", 76, palette::kTitle);
  b.Text(card, "TimeCaption", ui::At(Vec2(0.5f, 1), Vec2(-150, -190), Vec2(400, 60)), "New tasks in", 38,
         palette::kHint);
  // Empty until the period timer, which is given this label in BuildTaskStore, writes the time.
  engine::Text* timeLeft =
      b.Text(card, "TimeLeft", ui::At(Vec2(0.5f, 1), Vec2(120, -190), Vec2(240, 60)), "", 42, palette::kInk);
  engine::Text* summary =
      b.Text(card, "Summary", ui::At(Vec2(0.5f, 1), Vec2(330, -190), Vec2(160, 60)), "0/0", 42, palette::kInk);

  // The rows scroll inside a window that cuts them off at its edges.
  engine::RectTransform* viewport = ui::Rect(b.scene(), card, "Viewport", ui::At(Vec2(0.5f), Vec2(0, -10), Vec2(880, 1100)));
  viewport->gameObject()->AddComponent<engine::RectMask2D>();
  // The picture is invisible but takes touches, so the list can also be dragged from the gaps
  // between rows.
  auto* window = viewport->gameObject()->AddComponent<engine::Image>();
  window->color = Color::Clear();
  engine::RectTransform* list = ui::Rect(b.scene(), viewport->gameObject(), "List",
                                         {Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0), kRowSize});
  // The list hangs by its top edge, so it grows downwards as rows are added and the first row
  // stays at the top of the window. It starts one row high.
  list->SetPivot(Vec2(0.5f, 1));
  auto* grid = list->gameObject()->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = kRowSize;
  grid->spacing = Vec2(0, kRowStep - kRowSize.y);
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 1;
  auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
  scroll->viewport = viewport;
  scroll->content = list;
  scroll->horizontal = false;

  b.Button(card, "TasksBackButton", ui::At(Vec2(0.5f, 0), Vec2(0, 110), Vec2(520, 130)), palette::kButtonWood, "Back", 54,
           "AchievementUIManager.ToggleAchievementPanelOff");
  return {panel, timeLeft, summary, list};
}

std::vector<ReportedTaskId> ReportedTaskIds(int modeCount) {
  // The largest int serves as "no limit" for ids whose count can keep growing.
  constexpr int kAny = std::numeric_limits<int>::max();
  std::vector<ReportedTaskId> ids = {{"points", kAny}, {"mode", kAny},  {"coins", kAny}, {"shake", kAny},
                                     {"hammer", kAny}, {"revive", kAny}, {"boss", kAny},  {"achiv", kAny},
                                     {"any", 1}};
  // Each mode adds two ids with its index at the end. Three modes give points0 to points2 and
  // mode0 to mode2, so 15 ids with the nine above; a count of zero gives just those nine.
  for (int mode = 0; mode < modeCount; ++mode) {
    ids.push_back({"points" + std::to_string(mode), kAny});
    ids.push_back({"mode" + std::to_string(mode), kAny});
  }
  return ids;
}

// The list is moved into `tasks` first, so the body must read `tasks`; `loaded` has been emptied
// by then.
TaskAssets::TaskAssets(std::vector<TaskContent> loaded, art::ArtCache& art)
    : tasks(std::move(loaded)),
      notification(MakeNotification(art)),
      row(MakeTaskRow(art)),
      rowNormal(art::PanelSprite(art, kRowSize, kRowOpen)),
      rowCollect(art::PanelSprite(art, kRowSize, kRowReady)),
      redDot(art::PanelSprite(art, Vec2(44), Color::Hex(0xe53935), 22)),
      claimReward(MakeClaimReward(art)) {
  // Tasks may share an icon: emplace keeps the first entry and ignores a repeated key. Every task
  // ends up with an entry, which is what lets BuildTaskStore look icons up with at() without it
  // throwing.
  for (const TaskContent& t : tasks) icons.emplace(t.icon, art::TaskIconSprite(art, t.icon));
}

void BuildTaskStore(engine::Scene& scene, const GameField& field, const GameScreens& screens, const TaskAssets& assets) {
  GameObject* storeObject = scene.CreateObject("AchievementManager");
  auto* store = storeObject->AddComponent<AchievementManager>();
  // The store's `currency` field carries the task's id, the name under which progress is reported,
  // and not a kind of money.
  for (const TaskContent& t : assets.tasks)
    store->achievements.push_back({.achievementName = t.title,
                                   .achievementDescription = t.description,
                                   .currency = t.id,
                                   .icon = assets.icons.at(t.icon),
                                   .goal = t.goal,
                                   .showProgressBar = t.showProgressBar,
                                   .coinsToReward = t.reward});

  // Above every panel, under the full-screen covers. Over a panel the card stands between the
  // coins, where the failure card's bonus flies, and the ribbon on that card; during a match it stands a little above the middle of the screen, which on
  // every screen, flat or 3D, is below the red line, and on a landscape screen beside the
  // container, under the next piece.
  GameObject* place =
      ui::Rect(scene, field.canvas->gameObject(), "Notifications", ui::At(Vec2(0.5f, 1), Vec2(0, -235), kTaskCardSize))
          ->gameObject();
  // Taking over the index of the touch cover puts the place directly beneath it and moves the
  // cover up by one. With the cover at 8, the place becomes 8 and the cover 9. This relies on the
  // cover being a child of the same canvas.
  place->transform().SetSiblingIndex(screens.covers.stopTouch->transform().GetSiblingIndex());
  // Holds the spots the card can take and the match panel that tells them apart. The spot over
  // panels repeats the position the place was created with; keep the two equal, or the card's
  // starting position will differ from the one used later.
  auto* where = place->AddComponent<TaskCardPlace>();
  where->matchPanel = screens.hud.panel;
  where->overPanels = {Vec2(0.5f, 1), Vec2(0, -235)};
  where->inPlay = {Vec2(0.5f), Vec2(0, 150)};
  where->inPlayLandscape = {Vec2(0.5f, 1), Vec2(1150, -505)};
  // The store gets a plain pointer, and `assets` stays the owner of the card.
  store->notificationPrefab = assets.notification.get();
  store->notificationParent = &place->transform();

  // The period timer counts down only while the tasks panel shows it.
  auto* timer = scene.CreateObject("WeeklyTimer")->AddComponent<WeeklyTimer>();
  timer->autoStart = false;
  timer->timerText = screens.tasks.timeLeft;

  GameObject* tasksButton = screens.mainMenu.tasksButton;
  // The dot's centre is 14 inside the button's top right corner and its half width is 22, so it
  // sticks out by 8. It takes no touches, so a press on it still opens the tasks.
  GameObject* redDot = ui::Picture(scene, tasksButton, "RedDot", ui::At(Vec2(1), Vec2(-14, -14), Vec2(44)),
                                   Color::White(), assets.redDot)
                           ->gameObject();
  auto* panel = scene.CreateObject("AchievementUIManager")->AddComponent<AchievementUIManager>();
  panel->achievementUIPrefab = assets.row.get();
  // The same list is passed twice, as the parent for new rows and as the rectangle whose size
  // follows their number.
  panel->achievementListParent = &screens.tasks.list->gameObject()->transform();
  panel->achievementListContent = screens.tasks.list;
  panel->achievementManager = store;
  panel->achievementPanel = screens.tasks.panel;
  panel->rewardCoinsObj = assets.claimReward.get();
  panel->rewardCoinsTarget = field.coinCounter->gameObject();
  panel->redDot = redDot;
  panel->achievementSummaryText = screens.tasks.summary;
  panel->imageAchiveNormal = assets.rowNormal;
  panel->imageAchiveCollect = assets.rowCollect;
  // The same green as the "Collected" label of the row.
  panel->completedColor = kClaim;
  panel->incompleteColor = Color::Hex(0x4a90d9);
  // This is a row with its gap, exactly what the grid advances per row, so a list height worked
  // out from it agrees with the layout: four rows take 1160.
  panel->achievementUIHeight = kRowStep;

  // Pressing Play starts a match in whatever mode.
  storeObject->AddComponent<Coin>();
  // This adds to what the button already does and does not replace it. The action is looked up by
  // name at the click and the listener captures nothing, so a failed call ends in a warning and
  // the match start is not held up. The play button must carry a Button component, as the result
  // is used unchecked.
  screens.controller->playButton->GetComponent<engine::Button>()->onClick.AddListener([] {
    std::string error;
    if (!Actions().Invoke("Coin.PlayAny", {}, error)) engine::Log::Warning("PlayButton: {}", error);
  });
}

}  // namespace game

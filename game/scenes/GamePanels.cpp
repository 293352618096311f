#include "game/scenes/GamePanels.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/Sprites.h"
#include "game/art/UiArt.h"
#include "game/boosters/BoosterHummer.h"
#include "game/boosters/ShakeScript.h"
#include "game/scenes/PanelBuilder.h"
#include "game/scenes/ScenePalette.h"
#include "game/scenes/TaskScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/shell/AnimationUI.h"
#include "game/shell/UIManager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using ui::At;
using ui::Fill;

namespace {

using palette::kInk;
using palette::kTitle;
using palette::kWood;
using palette::kWhite;
constexpr Color kHint = Color::Hex(0x8a6a4a);
constexpr Color kCover = Color::Hex(0xfdf1d8);
constexpr Color kGo = Color::Hex(0x58b368);
constexpr Color kBoost = Color::Hex(0xf28c28);
constexpr Color kPlain = Color::Hex(0x7aa6c2);

MainMenuScreen BuildMainMenu(PanelBuilder& b, UIManager& ui) {
  GameObject* panel = b.Panel(UIPanels::MainMenu);
  b.Backdrop(panel, kCover.WithAlpha(0.82f));
  engine::Text* title =
      b.Text(panel, "Title", At(Vec2(0.5f, 1), Vec2(0, -330), Vec2(1000, 180)), "mergedrop", 120, kTitle);
  engine::Text* caption = b.Text(panel, "BestCaption", At(Vec2(0.5f, 1), Vec2(0, -500), Vec2(600, 70)), "BEST", 44, kHint);
  engine::Text* best = b.Text(panel, "BestScore", At(Vec2(0.5f, 1), Vec2(0, -575), Vec2(600, 110)), "0", 80, kInk);
  // The title pops in and the best score fades in each time the menu shows.
  auto* entrance = panel->AddComponent<AnimationUI>();
  entrance->scaleAnim = {{title->rectTransform(), 0, 0.6f, 0.45f, 1}};
  entrance->fadeInAnim = {{caption->rectTransform(), 1, 0.15f, 0.3f, 0, false},
                          {best->rectTransform(), 1, 0.2f, 0.3f, 0, false}};

  CaptionedButton play = b.Button(panel, "PlayButton", At(Vec2(0.5f), Vec2(0, -40), Vec2(520, 190)), kGo, "Play", 88,
                                  "UIManager.PlayButtonCallback");
  ui.playButton = play.button->gameObject();
  ui.textPlay = play.caption;

  // A row of buttons that open the other panels, narrow enough for a 9:21 phone.
  float x = -352.5f;
  auto row = [&](const char* name, const char* caption, const char* action, std::vector<std::string> args) {
    GameObject* button = b.Button(panel, name, At(Vec2(0.5f), Vec2(x, -310), Vec2(215, 120)), kWood, caption, 40,
                                  action, std::move(args))
                             .button->gameObject();
    x += 235;
    return button;
  };
  auto opens = [&](const char* name, const char* caption, const char* target) {
    return row(name, caption, "UIManager.OpenPanelButton", {target});
  };
  GameObject* modes = opens("ModesButton", "Modes", "Modes");
  GameObject* tasks = row("TasksButton", "Tasks", "AchievementUIManager.ToggleAchievementPanelOn", {});
  opens("SettingsButton", "Settings", "Settings");
  opens("StoreButton", "Store", "Store");
  b.Button(panel, "CustomButton", At(Vec2(0.5f), Vec2(-200, -460), Vec2(360, 110)), kPlain, "My set", 44,
           "UIManager.OpenCloseCustomMenu", {"true"});
  b.Button(panel, "SaleButton", At(Vec2(0.5f), Vec2(200, -460), Vec2(360, 110)), kPlain, "Offers", 44,
           "UIManager.OpenPanelButton", {"Sale"});
  // The promoted game shows from the second menu of a run; the privacy page is always there.
  ui.tovletButton = b.Button(panel, "TovletButton", At(Vec2(0.5f, 0), Vec2(0, 350), Vec2(440, 110)), kBoost,
                             "More games", 44, "UIManager.PlayTovlets")
                        .button->gameObject();
  b.Button(panel, "PrivacyButton", At(Vec2(0.5f, 0), Vec2(0, 225), Vec2(360, 90)), kPlain, "Privacy", 38,
           "UIManager.PrivacyPolicyButton");
  return {panel, best, modes, tasks};
}

HudScreen BuildGameHud(PanelBuilder& b) {
  GameObject* panel = b.Panel(UIPanels::Game);
  // Narrow enough to stay clear of the counters' figures in the corners, short enough to end above the hook.
  return {panel, b.Text(panel, "Score", At(Vec2(0.5f, 1), Vec2(0, -130), Vec2(280, 100)), "0", 100, kInk)};
}

FailedScreen BuildFailed(PanelBuilder& b) {
  GameObject* panel = b.Panel(UIPanels::Failed);
  b.Backdrop(panel, Color::Hex(0x3b2a1a, 0.55f));
  GameObject* card = b.Card(panel, Vec2(860, 1180));
  engine::Text* title = b.Text(card, "Title", At(Vec2(0.5f), Vec2(0, 470), Vec2(800, 130)), "Out of room!", 84, kTitle);
  // The title drops into place each time the panel shows.
  panel->AddComponent<AnimationUI>()->moveAnim = {{title->rectTransform(), Vec2(0, 620), Vec2(0, 470), 0.05f, 0.4f}};
  b.Text(card, "ScoreCaption", At(Vec2(0.5f), Vec2(0, 340), Vec2(600, 60)), "SCORE", 40, kHint);
  engine::Text* score = b.Text(card, "Score", At(Vec2(0.5f), Vec2(0, 260), Vec2(600, 120)), "0", 100, kInk);
  b.Text(card, "BestCaption", At(Vec2(0.5f), Vec2(0, 150), Vec2(600, 60)), "BEST", 40, kHint);
  engine::Text* best = b.Text(card, "BestScore", At(Vec2(0.5f), Vec2(0, 80), Vec2(600, 90)), "0", 64, kInk);
  b.Button(card, "NextButton", At(Vec2(0.5f), Vec2(0, -300), Vec2(620, 140)), kGo, "Play again", 58,
           "UIManager.NextButtonCallback");
  b.Button(card, "HomeButton", At(Vec2(0.5f), Vec2(0, -460), Vec2(620, 110)), kWood, "Home", 48, "UIManager.BackHome");
  return {card, score, best};
}

// Returns the panel's score.
engine::Text* BuildGameOver(PanelBuilder& b) {
  GameObject* card = b.SimplePanel(UIPanels::GameOver, "Game over");
  engine::Text* score = b.Text(card, "Score", At(Vec2(0.5f), Vec2(0, 160), Vec2(600, 120)), "0", 100, kInk);
  b.Button(card, "ReplayButton", At(Vec2(0.5f), Vec2(0, -60), Vec2(520, 140)), kGo, "Play again", 58,
           "Events.ReplayGame");
  return score;
}

void BuildPause(PanelBuilder& b) {
  GameObject* card = b.SimplePanel(UIPanels::Pause, "Paused");
  b.Button(card, "ResumeButton", At(Vec2(0.5f), Vec2(0, 60), Vec2(520, 150)), kGo, "Resume", 58,
           "UIManager.OpenPanelButton", {"Game"});
  b.Button(card, "PauseHomeButton", At(Vec2(0.5f), Vec2(0, -120), Vec2(520, 130)), kWood, "Home", 52,
           "UIManager.BackHome");
}

// The prompt the hammer booster shows while it waits for a piece, and the booster itself.
void BuildHammer(PanelBuilder& b, const ShellAssets& shell) {
  Vec2 size(900, 150);
  engine::Image* prompt = ui::Picture(b.scene(), b.canvas()->gameObject(), "HummerPrompt",
                                      At(Vec2(0.5f, 1), Vec2(0, -330), size), kWhite, art::PanelSprite(b.art(), size, kBoost));
  prompt->preserveAspect = false;
  ui::Picture(b.scene(), prompt->gameObject(), "Icon", At(Vec2(0, 0.5f), Vec2(95, 0), Vec2(110)), kWhite,
              art::IconSprite(b.art(), art::Icon::Hammer));
  b.Text(prompt->gameObject(), "Caption", {Vec2(0.18f, 0), Vec2(1), Vec2(0), Vec2(0)}, "Tap a piece to smash it", 54, kWhite);

  auto* hammer = b.scene().CreateObject("BoosterHummer")->AddComponent<BoosterHummer>();
  hammer->hummerPrepab = shell.hammer.get();
  hammer->hummerUI = prompt->gameObject();
  hammer->canvas = b.canvas();
}

// The shake rocks the container through its body; the lid comes down over the pieces meanwhile,
// and in the 3D presentation the table under the container dips with it. Returns the table.
GameObject* BuildShake(engine::Scene& scene, art::ArtCache& art, const Container& container) {
  GameObject* table = scene.CreateObject("Masa3d");
  engine::Vec3 under = container.floor->transform().position() - engine::Vec3(0, 0.55f, 0);
  table->transform().SetPosition(under);
  table->transform().localScale = engine::Vec3(7.5f, 0.5f, 1);
  auto* top = table->AddComponent<engine::SpriteRenderer>();
  top->sprite = BlockSprite(art);
  top->color = Color::Hex(0x8a5a34);
  top->sortingOrder = 1;
  // Shown only by the 3D presentation.
  table->SetActive(false);

  auto* shake = container.body->AddComponent<ShakeScript>();
  // Our container is wide: a gentler rock and a shorter jolt keep the pieces inside it.
  shake->shakeAngle = 6;
  shake->posShake = 0.3f;
  shake->capac = container.lid;
  shake->masa3d = table;
  return table;
}

// Full-screen objects above every panel: the touch blocker of cross-fades and the cover of the
// scene's entry and exit.
Covers BuildCovers(PanelBuilder& b, UIManager& ui) {
  GameObject* canvas = b.canvas()->gameObject();
  engine::Image* blocker = ui::Picture(b.scene(), canvas, "StopTouch", Fill(), Color::Clear(), nullptr, true);
  ui.stopTouch = blocker->gameObject();
  engine::Image* cover = ui::Picture(b.scene(), canvas, "FadeStart", Fill(), kCover, nullptr, true);
  cover->gameObject()->AddComponent<engine::CanvasGroup>();
  ui.fadeStart = cover->gameObject();
  return {ui.stopTouch, ui.fadeStart};
}

}  // namespace

GameScreens BuildGamePanels(engine::Scene& scene, const GameField& field, const GameAssets& assets,
                            const ShellAssets& shell) {
  // First in the scene, so the frame's Update logic already sees this frame's clicks.
  GameObject* events = scene.CreateObject("EventSystem");
  events->AddComponent<engine::EventSystem>();
  events->transform().SetAsFirstSibling();

  auto* ui = scene.CreateObject("UIManager")->AddComponent<UIManager>();
  ui->privacyPolicyUrl = shell.content.privacyPolicyUrl;
  ui->promotedGameUrl = shell.content.promotedGameUrl;

  PanelBuilder b(scene, field.canvas, *ui, assets.art);
  GameScreens screens{};
  screens.controller = ui;
  screens.mainMenu = BuildMainMenu(b, *ui);
  screens.hud = BuildGameHud(b);
  screens.failed = BuildFailed(b);
  screens.gameOverScore = BuildGameOver(b);
  GameObject* settings = b.SimplePanel(UIPanels::Settings, "Settings");
  b.Button(settings, "ConsentButton", At(Vec2(0.5f), Vec2(0, -60), Vec2(560, 130)), kPlain, "Ad privacy choices", 44,
           "UIManager.ResetConsent");
  screens.modesCard = b.SimplePanel(UIPanels::Modes, "Modes");
  b.SimplePanel(UIPanels::Store, "Store");
  BuildPause(b);
  b.SimplePanel(UIPanels::Custom, "My set");
  screens.tasks = BuildTasksPanel(b);
  b.SimplePanel(UIPanels::Sale, "Offers");
  BuildHammer(b, shell);
  screens.covers = BuildCovers(b, *ui);
  screens.table = BuildShake(scene, assets.art, field.container);
  return screens;
}

}  // namespace game

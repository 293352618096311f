#include "game/scenes/GamePanels.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/art/Sprites.h"
#include "game/art/UiArt.h"
#include "game/boosters/BoosterHummer.h"
#include "game/boosters/ShakeScript.h"
#include "game/scenes/CustomPanel.h"
#include "game/scenes/SimpleCustomPanel.h"
#include "game/scenes/PanelBuilder.h"
#include "game/scenes/ScenePalette.h"
#include "game/scenes/StorePanels.h"
#include "game/scenes/TaskScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/shell/AdNotice.h"
#include "game/shell/AnimationUI.h"
#include "game/shell/BestMatchEntry.h"
#include "game/shell/DailyChallenge.h"
#include "game/shell/PauseMenu.h"
#include "game/shell/TapGuard.h"
#include "game/shell/UIManager.h"
#include "game/sound/AudioOnOff.h"
#include "game/sound/HapticManager.h"
#include "game/sound/SettingsManager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using ui::At;
using ui::Fill;

namespace {

using palette::kInk;
using palette::kTitle;
using palette::kWhite;
constexpr Color kHint = Color::Hex(0x7a5c3e);
constexpr Color kCover = palette::kCream;
constexpr Color kGo = Color::Hex(0x387c44);
constexpr Color kBoost = Color::Hex(0xaa590a);
constexpr Color kPlain = Color::Hex(0x437493);
constexpr Color kOff = Color::Hex(0xb8ad9c);
constexpr Color kDanger = Color::Hex(0xc0302b);

// `customSetAction` opens the panel of the scene's set builder.
MainMenuScreen BuildMainMenu(PanelBuilder& b, UIManager& ui, const std::string& customSetAction) {
  GameObject* panel = b.Panel(UIPanels::MainMenu);
  b.Backdrop(panel, kCover.WithAlpha(0.82f));
  engine::Text* title =
      ui::Display(b.Text(panel, "Title", At(Vec2(0.5f), Vec2(0, 345), Vec2(1000, 120)), "mergedrop", 120, kTitle));
  engine::Text* caption = b.Text(panel, "BestCaption", At(Vec2(0.5f), Vec2(0, 262), Vec2(600, 60)), "BEST", 44, kHint);
  engine::Text* best = ui::Display(b.Text(panel, "BestScore", At(Vec2(0.5f), Vec2(0, 186), Vec2(600, 90)), "0", 80, kInk));
  // Stacked just above the Play button, below the piece waiting in the dropper. The title pops in
  // and the best score fades in each time the menu shows.
  auto* entrance = panel->AddComponent<AnimationUI>();
  entrance->scaleAnim = {{title->rectTransform(), 0, 0.6f, 0.45f, 1}};
  entrance->fadeInAnim = {{caption->rectTransform(), 1, 0.15f, 0.3f, 0, false},
                          {best->rectTransform(), 1, 0.2f, 0.3f, 0, false}};

  CaptionedButton play = b.Button(panel, "PlayButton", At(Vec2(0.5f), Vec2(0, -40), Vec2(520, 190)), kGo, "Play", 88,
                                  "UIManager.PlayButtonCallback");
  ui.playButton = play.button->gameObject();
  ui.textPlay = play.caption;
  b.Button(panel, "DailyButton", At(Vec2(0.5f), Vec2(0, -192), Vec2(520, 90)), kBoost, "Daily challenge", 40,
           "DailyChallenge.Play");
  // Beside the play button, across from the build world's entry, shown while a best match is kept.
  auto* bestMatch = panel->AddComponent<BestMatchEntry>();
  bestMatch->button = b.Button(panel, "WatchBestButton", At(Vec2(0.5f), Vec2(-365, -30), Vec2(170)), kPlain, "Watch", 38,
                               "BestMatchEntry.Watch")
                          .button->gameObject();
  b.Text(bestMatch->button, "Caption", At(Vec2(0.5f, 0), Vec2(0, -28), Vec2(200, 50)), "Best match", 34, kInk);
  bestMatch->button->SetActive(false);

  // A row of buttons that open the other panels, narrow enough for a 9:21 phone.
  float x = -352.5f;
  auto row = [&](const char* name, const char* caption, const char* action, std::vector<std::string> args) {
    GameObject* button = b.Button(panel, name, At(Vec2(0.5f), Vec2(x, -310), Vec2(215, 120)), palette::kButtonWood, caption, 40,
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
  b.Button(panel, "CustomButton", At(Vec2(0.5f), Vec2(-200, -460), Vec2(360, 110)), kPlain, "My set", 44, customSetAction);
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
  // Low in the right corner, beside the boosters, clear of the container's mouth and of the mascot at the left.
  b.Button(panel, "PauseButton", At(Vec2(1, 0), Vec2(-110, 80), Vec2(130, 120)), palette::kButtonWood, "II", 56, "PauseMenu.Pause");
  // Narrow enough to stay clear of the counters' figures in the corners, short enough to end above the hook.
  return {panel, ui::Display(b.Text(panel, "Score", At(Vec2(0.5f, 1), Vec2(0, -130), Vec2(280, 100)), "0", 100, kInk))};
}

FailedScreen BuildFailed(PanelBuilder& b) {
  GameObject* panel = b.Panel(UIPanels::Failed);
  b.Backdrop(panel, palette::kShade);
  GameObject* card = b.Card(panel, Vec2(860, 1180));
  engine::Text* title = ui::Display(b.Text(card, "Title", At(Vec2(0.5f), Vec2(0, 470), Vec2(800, 130)), "Out of room!", 84, kTitle));
  // The title drops into place each time the panel shows.
  panel->AddComponent<AnimationUI>()->moveAnim = {{title->rectTransform(), Vec2(0, 620), Vec2(0, 470), 0.05f, 0.4f}};
  b.Text(card, "ScoreCaption", At(Vec2(0.5f), Vec2(0, 340), Vec2(600, 60)), "SCORE", 40, kHint);
  engine::Text* score = ui::Display(b.Text(card, "Score", At(Vec2(0.5f), Vec2(0, 260), Vec2(600, 120)), "0", 100, kInk));
  b.Text(card, "BestCaption", At(Vec2(0.5f), Vec2(0, 150), Vec2(600, 60)), "BEST", 40, kHint);
  engine::Text* best = ui::Display(b.Text(card, "BestScore", At(Vec2(0.5f), Vec2(0, 80), Vec2(600, 90)), "0", 64, kInk));
  b.Button(card, "NextButton", At(Vec2(0.5f), Vec2(0, -300), Vec2(620, 140)), kGo, "Play again", 58,
           "UIManager.NextButtonCallback");
  b.Button(card, "HomeButton", At(Vec2(0.5f), Vec2(0, -460), Vec2(620, 110)), palette::kButtonWood, "Home", 48, "UIManager.BackHome");
  // It opens while the player may still be tapping at the field: a clear sheet over all of it
  // catches the first taps.
  engine::Image* sheet = ui::Picture(b.scene(), panel, "TapGuard", Fill(), Color::Clear(), nullptr, true);
  ui::BlocksDropper(sheet->gameObject());
  sheet->gameObject()->AddComponent<TapGuard>();
  return {card, score, best};
}

// Returns the panel's score.
engine::Text* BuildGameOver(PanelBuilder& b) {
  GameObject* card = b.SimplePanel(UIPanels::GameOver, "Game over");
  engine::Text* score = ui::Display(b.Text(card, "Score", At(Vec2(0.5f), Vec2(0, 160), Vec2(600, 120)), "0", 100, kInk));
  b.Button(card, "ReplayButton", At(Vec2(0.5f), Vec2(0, -60), Vec2(520, 140)), kGo, "Play again", 58,
           "Events.ReplayGame");
  return score;
}

void BuildPause(PanelBuilder& b) {
  GameObject* panel = b.Panel(UIPanels::Pause);
  b.Backdrop(panel, palette::kShade);
  GameObject* card = b.Card(panel, Vec2(860, 1000));
  ui::Display(b.Text(card, "Title", At(Vec2(0.5f, 1), Vec2(0, -110), Vec2(800, 140)), "Paused", 80, kTitle));
  b.Button(card, "ResumeButton", At(Vec2(0.5f), Vec2(0, 140), Vec2(560, 150)), kGo, "Resume", 58, "PauseMenu.Resume");
  b.Button(card, "PauseSettingsButton", At(Vec2(0.5f), Vec2(0, -40), Vec2(560, 130)), kPlain, "Settings", 52,
           "PauseMenu.OpenSettings");
  b.Button(card, "PauseHomeButton", At(Vec2(0.5f), Vec2(0, -210), Vec2(560, 130)), palette::kButtonWood, "Home", 52, "PauseMenu.Home");
  auto* pause = b.scene().CreateObject("PauseMenu")->AddComponent<PauseMenu>();
  pause->pausePanel = panel->GetComponent<engine::CanvasGroup>();
}

// The settings' rows, one under the other in a column of equal rows that closes up over a row
// the platform does not offer (the vibration switch): no row keeps a hidden row's place.
constexpr Vec2 kSettingsRow(620, 120);
constexpr float kSettingsRowGap = 20;

GameObject* SettingsRows(PanelBuilder& b, GameObject* card, float top, int rows) {
  const Vec2 size(kSettingsRow.x, rows * kSettingsRow.y + (rows - 1) * kSettingsRowGap);
  GameObject* column = ui::Rect(b.scene(), card, "SettingsRows", At(Vec2(0.5f, 1), Vec2(0, top - size.y * 0.5f), size))->gameObject();
  auto* grid = column->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = kSettingsRow;
  grid->spacing = Vec2(0, kSettingsRowGap);
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 1;
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  return column;
}

// A switch of the settings: its picture shows it on (green) or off (grey).
engine::Button* SettingsSwitch(PanelBuilder& b, GameObject* rows, const std::string& name, const std::string& caption,
                               const std::string& action) {
  return b.Button(rows, name, At(Vec2(0.5f), Vec2(0), kSettingsRow), kGo, caption, 50, action).button;
}

// A row with its name on the left and room for its control on the right, which ends where the
// switches end.
GameObject* SettingsRow(PanelBuilder& b, GameObject* rows, const std::string& name, const std::string& caption) {
  GameObject* row = ui::Rect(b.scene(), rows, name, At(Vec2(0.5f), Vec2(0), kSettingsRow))->gameObject();
  b.Text(row, caption + "Caption", At(Vec2(0, 0.5f), Vec2(100, 0), Vec2(200, 80)), caption, 48, kInk)->alignment =
      engine::TextAnchor::MiddleLeft;
  return row;
}

engine::Slider* PushSlider(PanelBuilder& b, GameObject* rows) {
  GameObject* row = SettingsRow(b, rows, "PushRow", "Push");
  // The handle stands out of the track by half its width at either end, so the track stops that
  // much short of the row's right edge.
  Vec2 size(330, 50);
  engine::Image* track = ui::Picture(b.scene(), row, "PushSlider", At(Vec2(1, 0.5f), Vec2(-40 - size.x * 0.5f, 0), size),
                                     kWhite, art::PanelSprite(b.art(), size, kOff, 25), true);
  track->preserveAspect = false;
  ui::BlocksDropper(track->gameObject());
  engine::Image* fill = ui::Picture(b.scene(), track->gameObject(), "Fill", Fill(), kWhite, art::PanelSprite(b.art(), size, kBoost, 25));
  fill->preserveAspect = false;
  // The slider moves the handle; its face grows and darkens while the finger holds the slider.
  // The whole handle takes a grab, also where it stands out of the track at either end.
  engine::RectTransform* handle = ui::Rect(b.scene(), track->gameObject(), "Handle", At(Vec2(0, 0.5f), Vec2(0), Vec2(80)));
  engine::Image* face = ui::Picture(b.scene(), handle->gameObject(), "Face", Fill(), kWhite,
                                    art::PanelSprite(b.art(), Vec2(80), palette::kButtonWood, 40), true);
  auto* slider = track->gameObject()->AddComponent<engine::Slider>();
  slider->fillRect = fill->rectTransform();
  slider->handleRect = handle;
  ui::GiveFace(*slider, *face, ButtonFace::kGrabbedScale);
  return slider;
}

engine::Toggle* SfxToggle(PanelBuilder& b, GameObject* rows) {
  GameObject* row = SettingsRow(b, rows, "EffectsRow", "Effects");
  Vec2 size(110);
  // Its own rectangle takes the touches; the box and its check mark are its face, which answers a
  // press as a button's does. Its right edge lines up with the end of the Push track.
  engine::Image* area = ui::Picture(b.scene(), row, "EffectsToggle", At(Vec2(1, 0.5f), Vec2(-40 - size.x * 0.5f, 0), size),
                                    Color::Clear(), nullptr, true);
  ui::BlocksDropper(area->gameObject());
  engine::Image* box = ui::Picture(b.scene(), area->gameObject(), "Face", Fill(), kWhite, art::PanelSprite(b.art(), size, kOff, 24));
  engine::Image* mark = ui::Picture(b.scene(), box->gameObject(), "Check", At(Vec2(0.5f), Vec2(0), Vec2(70)), kWhite,
                                    art::PanelSprite(b.art(), Vec2(70), kGo, 18));
  auto* toggle = area->gameObject()->AddComponent<engine::Toggle>();
  toggle->graphic = mark;
  ui::GiveFace(*toggle, *box);
  return toggle;
}

// The confirmation before every key is deleted, over the whole screen and whatever panel is there.
GameObject* ResetPrompt(PanelBuilder& b) {
  engine::Image* shade = ui::Picture(b.scene(), b.canvas()->gameObject(), "ResetProgressPrompt", Fill(), Color::Hex(0x3b2a1a, 0.6f), nullptr, true);
  ui::BlocksDropper(shade->gameObject());
  GameObject* card = b.Card(shade->gameObject(), Vec2(800, 560));
  b.Text(card, "Question", At(Vec2(0.5f, 1), Vec2(0, -130), Vec2(720, 160)), "Reset all progress?", 60, kTitle);
  b.Text(card, "Warning", At(Vec2(0.5f, 1), Vec2(0, -240), Vec2(720, 70)), "Coins, scores and worlds are lost", 36, kHint);
  b.Button(card, "ResetYesButton", At(Vec2(0.5f, 0), Vec2(-180, 110), Vec2(300, 120)), kDanger, "Reset", 50,
           "SettingsManager.ResetProgressYes");
  b.Button(card, "ResetNoButton", At(Vec2(0.5f, 0), Vec2(180, 110), Vec2(300, 120)), palette::kButtonWood, "Keep", 50,
           "SettingsManager.ResetProgressNo");
  shade->gameObject()->SetActive(false);
  return shade->gameObject();
}

void BuildSettings(PanelBuilder& b, engine::AudioSource* effects) {
  GameObject* panel = b.Panel(UIPanels::Settings);
  b.Backdrop(panel, palette::kShade);
  GameObject* card = b.Card(panel, Vec2(860, 1320));
  ui::Display(b.Text(card, "Title", At(Vec2(0.5f, 1), Vec2(0, -110), Vec2(800, 140)), "Settings", 80, kTitle));

  // Sound, music, vibration (hidden by its manager when the scene starts), push and effects.
  GameObject* rows = SettingsRows(b, card, -200, 5);
  auto* audio = b.scene().CreateObject("AudioOnOff")->AddComponent<AudioOnOff>();
  audio->sounds = effects;
  audio->soundButton = SettingsSwitch(b, rows, "SoundButton", "Sound", "AudioOnOff.SoundButtonClickked");
  audio->musicButton = SettingsSwitch(b, rows, "MusicButton", "Music", "AudioOnOff.MusicButtonClickked");
  audio->soundOffImage = art::ButtonSprite(b.art(), kSettingsRow, kOff);
  audio->musicOffImage = audio->soundOffImage;

  auto* haptic = b.scene().CreateObject("HapticManager")->AddComponent<HapticManager>();
  haptic->hapticButton = SettingsSwitch(b, rows, "HapticButton", "Vibration", "HapticManager.HaptiButtonClicked");
  haptic->hapticOnImage = art::ButtonSprite(b.art(), kSettingsRow, kGo);
  haptic->hapticOffImage = audio->soundOffImage;

  // On the scene rather than the panel, so its half-second start runs with the scene's start.
  auto* settings = b.scene().CreateObject("SettingsManager")->AddComponent<SettingsManager>();
  settings->pushMagnitudeSlider = PushSlider(b, rows);
  settings->sfxToggle = SfxToggle(b, rows);
  // As wide as the rows above them.
  const Vec2 action(kSettingsRow.x, 110);
  b.Button(card, "ConsentButton", At(Vec2(0.5f, 0), Vec2(0, 450), action), kPlain, "Ad privacy choices", 42,
           "UIManager.ResetConsent");
  b.Button(card, "ResetProgressButton", At(Vec2(0.5f, 0), Vec2(0, 300), action), kDanger, "Reset progress", 42,
           "SettingsManager.ResetProgressButtonCallback");
  b.Button(card, "SettingsBackButton", At(Vec2(0.5f, 0), Vec2(0, 120), Vec2(520, 130)), palette::kButtonWood, "Back", 54,
           "PauseMenu.CloseSettings");
  settings->resetProgressPrompt = ResetPrompt(b);
}

// The prompt the hammer booster shows while it waits for a piece, and the booster itself. The
// prompt sits below the score and the next piece and above the red line; the card of a task
// completed meanwhile (the shake's, say) shows below the line, so it never hides the prompt.
void BuildHammer(PanelBuilder& b, const ShellAssets& shell) {
  Vec2 size(900, 150);
  engine::Image* prompt = ui::Picture(b.scene(), b.canvas()->gameObject(), "HummerPrompt",
                                      At(Vec2(0.5f, 1), Vec2(0, -426), size), kWhite, art::PanelSprite(b.art(), size, kBoost));
  prompt->preserveAspect = false;
  ui::Picture(b.scene(), prompt->gameObject(), "Icon", At(Vec2(0, 0.5f), Vec2(95, 0), Vec2(110)), kWhite,
              art::IconSprite(b.art(), art::Icon::Hammer));
  b.Text(prompt->gameObject(), "Caption", {Vec2(0.18f, 0), Vec2(1), Vec2(0), Vec2(0)}, "Tap a piece to smash it", 54, kWhite);

  auto* hammer = b.scene().CreateObject("BoosterHummer")->AddComponent<BoosterHummer>();
  hammer->hummerPrepab = shell.hammer.get();
  hammer->hummerUI = prompt->gameObject();
  hammer->canvas = b.canvas();
}

// The word that a press asking for a video found none, over whatever panel is shown.
void BuildAdNotice(PanelBuilder& b) {
  Vec2 size(760, 130);
  GameObject* holder = ui::Rect(b.scene(), b.canvas()->gameObject(), "AdNotice", At(Vec2(0.5f, 0), Vec2(0, 330), size))->gameObject();
  engine::Image* pill = ui::Picture(b.scene(), holder, "Notice", Fill(), kWhite, art::PanelSprite(b.art(), size, kInk, 65));
  pill->preserveAspect = false;
  ui::Display(b.Text(pill->gameObject(), "Caption", Fill(), AdNotice::kText, 52, kWhite));
  pill->gameObject()->SetActive(false);
  holder->AddComponent<AdNotice>()->notice = pill->gameObject();
}

// The shake rocks the container through its body; the lid comes down over the pieces meanwhile,
// and in the 3D presentation the table under the container dips with it. Returns the table.
GameObject* BuildShake(engine::Scene& scene, art::ArtCache& art, const Container& container) {
  GameObject* table = scene.CreateObject("Masa3d");
  engine::Vec3 under = container.floor->transform().position() - engine::Vec3(0, 0.55f, 0);
  table->transform().SetPosition(under);
  table->transform().SetLocalScale(engine::Vec3(7.5f, 0.5f, 1));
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
  return {ui.stopTouch, ui.fadeStart, b.backdrops()};
}

// The mode that plays the player's own set; the content has one.
int CustomModeIndex(const GameContent& content) {
  for (size_t i = 0; i < content.modes.size(); ++i)
    if (content.modes[i].isCustom) return static_cast<int>(i);
  return -1;
}

}  // namespace

GameScreens BuildGamePanels(engine::Scene& scene, const GameField& field, const GameAssets& assets,
                            const ShellAssets& shell) {
  // First in the scene, so the frame's Update logic already sees this frame's clicks.
  GameObject* events = scene.CreateObject("EventSystem");
  events->AddComponent<engine::EventSystem>();
  events->transform().SetAsFirstSibling();

  auto* ui = scene.CreateObject("UIManager")->AddComponent<UIManager>();
  scene.CreateObject("DailyChallenge")->AddComponent<DailyChallenge>();
  ui->privacyPolicyUrl = shell.content.privacyPolicyUrl;
  ui->promotedGameUrl = shell.content.promotedGameUrl;

  PanelBuilder b(scene, field.canvas, *ui, assets.art);
  GameScreens screens{};
  screens.controller = ui;
  screens.mainMenu =
      BuildMainMenu(b, *ui, field.builder ? "BuildYourOwnManager.EnterCustomMode" : "BuildYourOwnManager1.EnterCustomMode");
  screens.hud = BuildGameHud(b);
  screens.failed = BuildFailed(b);
  screens.gameOverScore = BuildGameOver(b);
  BuildSettings(b, field.effects);
  screens.modesCard = b.SimplePanel(UIPanels::Modes, "Modes");
  BuildStore(b, *field.wallet);
  BuildPause(b);
  if (field.builder) BuildCustomPanel(b, *field.builder, CustomModeIndex(assets.content));
  else BuildSimpleCustomPanel(b, *field.simpleBuilder);
  screens.tasks = BuildTasksPanel(b);
  BuildSale(b);
  BuildHammer(b, shell);
  BuildAdNotice(b);
  screens.covers = BuildCovers(b, *ui);
  screens.table = BuildShake(scene, assets.art, field.container);
  return screens;
}

}  // namespace game

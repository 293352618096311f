#include "game/scenes/MatchScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/Sprites.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ScoreManager.h"
#include "game/match/GameoverManager.h"
#include "game/scenes/ScenePalette.h"
#include "game/scenes/UiBuilder.h"
#include "game/services/AdsManagerMax.h"
#include "game/services/AnalyticsStart.h"
#include "game/services/LeaderBoard.h"
#include "game/shell/CameraAdjust.h"
#include "game/shell/DontDistroy.h"
#include "game/shell/VexoSdkScript.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;
using ui::At;

namespace {

using palette::kInk;
using palette::kWhite;
constexpr Color kCount = Color::Hex(0xe04848);
constexpr Color kOutOfStock = Color::Hex(0xb8ad9c);

struct BoosterButton {
  engine::RectTransform* place;
  engine::Image* image;
  engine::Text* count;
};

// A round button with its caption and, at its corner, the stock (hidden by the wallet when empty).
BoosterButton AddBoosterButton(engine::Scene& scene, GameObject* parent, const std::string& name, const ui::Place& place,
                               const std::string& caption, const std::string& action) {
  engine::Button* button = ui::ActionButton(scene, parent, name, place, nullptr, kWhite, action);
  ui::BlocksDropper(button->gameObject());
  engine::GameObject* face = ui::Face(*button)->gameObject();
  ui::Label(scene, face, "Caption", ui::Fill(), caption, 28, kWhite);
  engine::Text* count = ui::Label(scene, face, "Count", At(Vec2(1), Vec2(-10, -30), Vec2(70)), "0", 44, kCount);
  return {button->gameObject()->GetComponent<engine::RectTransform>(), ui::Face(*button), count};
}

void BuildScore(engine::Scene& scene, const GameScreens& screens) {
  auto* score = scene.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
  score->gameScoreText = screens.hud.score;
  score->gameScoreTextGameOver = screens.failed.score;
  score->gameScoreTextGameOverFinish = screens.gameOverScore;
  score->menuBestScoreText = screens.mainMenu.bestScore;
  score->menuBestScoreTextFinish = screens.failed.bestScore;
}

struct Boosters {
  engine::RectTransform* shake;
  engine::RectTransform* hummer;
};

// The wallet the field's scene already holds gets its counters and booster buttons.
Boosters BuildWallet(engine::Scene& scene, const GameField& field, const GameScreens& screens) {
  CollectablesManager* wallet = field.wallet;
  // The figures beside the corner icons leave the top middle to the score, even on a 9:21 phone.
  wallet->coinsTxt.push_back(ui::Label(scene, field.coinCounter->gameObject(), "Coins",
                                       At(Vec2(1, 0.5f), Vec2(90, 0), Vec2(140, 84)), "0", 56, kInk,
                                       TextAnchor::MiddleLeft));
  wallet->puzzleTxt.push_back(ui::Label(scene, field.puzzleCounter->gameObject(), "Puzzles",
                                        At(Vec2(0, 0.5f), Vec2(-90, 0), Vec2(140, 84)), "0", 56, kInk,
                                        TextAnchor::MiddleRight));

  wallet->shakeAvailable = DiscSprite("ShakeAvailable", Color::Hex(0xf28c28), 1);
  wallet->shakeNotAvailable = DiscSprite("ShakeNotAvailable", kOutOfStock, 1);
  wallet->hummerAvailable = DiscSprite("HummerAvailable", Color::Hex(0x4a90d9), 1);
  wallet->hummerNotAvailable = DiscSprite("HummerNotAvailable", kOutOfStock, 1);
  wallet->reviveAvailable = DiscSprite("ReviveAvailable", Color::Hex(0x58b368), 1);
  wallet->reviveNotAvailable = DiscSprite("ReviveNotAvailable", kOutOfStock, 1);

  // The boosters sit below the container during play; the revive waits on the failure card.
  GameObject* hud = screens.hud.panel;
  BoosterButton shake = AddBoosterButton(scene, hud, "ShakeButton", At(Vec2(0.5f, 0), Vec2(-150, 75), Vec2(140)),
                                         "Shake", "UIManager.ShakeCallback");
  BoosterButton hummer = AddBoosterButton(scene, hud, "HummerButton", At(Vec2(0.5f, 0), Vec2(150, 75), Vec2(140)),
                                          "Hammer", "UIManager.HummerCallback");
  wallet->shakeImage = shake.image;
  wallet->shakesText = shake.count;
  wallet->hummerImage = hummer.image;
  wallet->hummersText = hummer.count;
  BoosterButton revive = AddBoosterButton(scene, screens.failed.card, "ReviveButton",
                                          At(Vec2(0.5f), Vec2(0, -110), Vec2(180)), "Revive",
                                          "UIManager.PlayReviveCallback");
  wallet->reviveImage = revive.image;
  wallet->revivesText = revive.count;
  return {shake.place, hummer.place};
}

// A landscape screen leaves room beside the container: the score stands to its upper left and the boosters to either
// side of its floor, where they cover neither the dropper nor the pieces.
void PlaceBesideContainer(const GameField& field, const GameScreens& screens, const Boosters& boosters) {
  auto* adjust = field.canvas->GetComponent<CameraAdjust>();
  adjust->landscapePlaces.push_back({screens.hud.score->rectTransform(), Vec2(0.5f, 1), Vec2(-780, -130)});
  adjust->landscapePlaces.push_back({boosters.shake, Vec2(0.5f, 0), Vec2(-700, 200)});
  adjust->landscapePlaces.push_back({boosters.hummer, Vec2(0.5f, 0), Vec2(700, 200)});
}

}  // namespace

void BuildPortalBridge(engine::Scene& scene, const ShellContent& shell) {
  scene.CreateObject("VexoSdkScript")->AddComponent<VexoSdkScript>()->portalEdition = shell.portalEdition;
}

void BuildMatchManagers(engine::Scene& scene, const GameField& field, const GameScreens& screens,
                        const GameAssets& assets) {
  const SceneContent& s = assets.content.scene;
  auto* detection = scene.CreateObject("GameoverManager")->AddComponent<GameoverManager>();
  detection->deadLineY = s.deadLineY;
  detection->durationThreshold = s.durationThreshold;

  BuildScore(scene, screens);
  PlaceBesideContainer(field, screens, BuildWallet(scene, field, screens));

  scene.CreateObject("LeaderBoard")->AddComponent<LeaderBoard>();
  scene.CreateObject("AnalyticsStart")->AddComponent<AnalyticsStart>();

  // Kept across scene loads: the SDK is started once and its ad stays loaded between matches.
  GameObject* adsObject = scene.CreateObject("AdsManagerMax");
  auto* ads = adsObject->AddComponent<AdsManagerMax>();
  ads->sdkKey = assets.content.ads.sdkKey;
  ads->RewardedAdUnitId = assets.content.ads.rewardedAdUnitId;
  adsObject->AddComponent<DontDistroy>();
}

}  // namespace game

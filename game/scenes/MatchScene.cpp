#include "game/scenes/MatchScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/UiArt.h"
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
#include "game/shell/StockBadge.h"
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
constexpr Color kCount = Color::Hex(0xcf2323);
constexpr Color kAdBadge = Color::Hex(0x2f6fd6);

struct BoosterButton {
  engine::RectTransform* place;
  engine::Image* image;
  engine::Text* count;
};

// A round button with the booster's icon and, at its corner, the stock. The wallet hides the stock
// when it is empty; the ad badge below the icon then says that a press plays a video instead.
BoosterButton AddBoosterButton(engine::Scene& scene, art::ArtCache& art, GameObject* parent, const std::string& name,
                               const ui::Place& place, art::Icon icon, const std::string& action) {
  engine::Button* button =
      ui::ActionButton(scene, parent, name, place, art::BoosterSprite(art, icon, true), kWhite, action);
  ui::BlocksDropper(button->gameObject());
  engine::GameObject* face = ui::Face(*button)->gameObject();
  // The figure on a white disc of its own, so it reads over any icon.
  ui::Place corner = At(Vec2(1), Vec2(-28, -28), Vec2(56));
  engine::Image* countDisc =
      ui::Picture(scene, face, "CountDisc", corner, kWhite, art::PanelSprite(art, Vec2(56), kWhite, 28));
  engine::Text* count = ui::Display(ui::Label(scene, face, "Count", corner, "0", 38, kCount));
  Vec2 pill(place.size.x * 0.86f, place.size.y * 0.3f);
  engine::Image* badge = ui::Picture(scene, face, "AdBadge", At(Vec2(0.5f, 0), Vec2(0, pill.y * 0.5f + 2), pill), kWhite,
                                     art::PanelSprite(art, pill, kAdBadge, pill.y / 2));
  badge->preserveAspect = false;
  ui::Display(ui::Label(scene, badge->gameObject(), "Caption", ui::Fill(), "\u25b6 Free", static_cast<int>(pill.y * 0.62f), kWhite));
  badge->gameObject()->SetActive(false);
  auto* stock = count->gameObject()->AddComponent<StockBadge>();
  stock->adBadge = badge->gameObject();
  stock->stockDisc = countDisc->gameObject();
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
Boosters BuildWallet(engine::Scene& scene, art::ArtCache& art, const GameField& field, const GameScreens& screens) {
  CollectablesManager* wallet = field.wallet;
  // The figures beside the corner icons leave the top middle to the score, even on a 9:21 phone.
  wallet->coinsTxt.push_back(ui::Display(ui::Label(scene, field.coinCounter->gameObject(), "Coins",
                                       At(Vec2(1, 0.5f), Vec2(90, 0), Vec2(140, 84)), "0", 56, kInk,
                                       TextAnchor::MiddleLeft)));
  wallet->puzzleTxt.push_back(ui::Display(ui::Label(scene, field.puzzleCounter->gameObject(), "Puzzles",
                                        At(Vec2(0, 0.5f), Vec2(-90, 0), Vec2(140, 84)), "0", 56, kInk,
                                        TextAnchor::MiddleRight)));

  // Out of stock the icon stays in its colours: the ad badge tells the two apart.
  wallet->shakeAvailable = art::BoosterSprite(art, art::Icon::Shake, true);
  wallet->shakeNotAvailable = wallet->shakeAvailable;
  wallet->hummerAvailable = art::BoosterSprite(art, art::Icon::Hammer, true);
  wallet->hummerNotAvailable = wallet->hummerAvailable;
  wallet->reviveAvailable = art::BoosterSprite(art, art::Icon::Revive, true);
  wallet->reviveNotAvailable = wallet->reviveAvailable;

  // The boosters sit below the container during play; the revive waits on the failure card.
  GameObject* hud = screens.hud.panel;
  BoosterButton shake = AddBoosterButton(scene, art, hud, "ShakeButton", At(Vec2(0.5f, 0), Vec2(-150, 75), Vec2(140)),
                                         art::Icon::Shake, "UIManager.ShakeCallback");
  BoosterButton hummer = AddBoosterButton(scene, art, hud, "HummerButton", At(Vec2(0.5f, 0), Vec2(150, 75), Vec2(140)),
                                          art::Icon::Hammer, "UIManager.HummerCallback");
  wallet->shakeImage = shake.image;
  wallet->shakesText = shake.count;
  wallet->hummerImage = hummer.image;
  wallet->hummersText = hummer.count;
  BoosterButton revive = AddBoosterButton(scene, art, screens.failed.card, "ReviveButton",
                                          At(Vec2(0.5f), Vec2(0, -110), Vec2(180)), art::Icon::Revive,
                                          "UIManager.PlayReviveCallback");
  wallet->reviveImage = revive.image;
  wallet->revivesText = revive.count;
  return {shake.place, hummer.place};
}

// A landscape screen leaves room beside the container: the score stands to its upper left and the boosters to either
// side of its floor, beyond the 3D look's table, where they cover neither the dropper nor the pieces.
void PlaceBesideContainer(const GameField& field, const GameScreens& screens, const Boosters& boosters) {
  auto* adjust = field.canvas->GetComponent<CameraAdjust>();
  adjust->landscapePlaces.push_back({screens.hud.score->rectTransform(), Vec2(0.5f, 1), Vec2(-780, -130)});
  adjust->landscapePlaces.push_back({boosters.shake, Vec2(0.5f, 0), Vec2(-820, 200)});
  adjust->landscapePlaces.push_back({boosters.hummer, Vec2(0.5f, 0), Vec2(820, 200)});
}

}  // namespace

void BuildPortalBridge(engine::Scene& scene, const ShellContent& shell) {
  scene.CreateObject("VexoSdkScript")->AddComponent<VexoSdkScript>()->portalEdition = shell.portalEdition;
}

MatchManagers BuildMatchManagers(engine::Scene& scene, const GameField& field, const GameScreens& screens,
                                 const GameAssets& assets) {
  const SceneContent& s = assets.content.scene;
  auto* detection = scene.CreateObject("GameoverManager")->AddComponent<GameoverManager>();
  detection->deadLineY = s.deadLineY;
  detection->durationThreshold = s.durationThreshold;

  BuildScore(scene, screens);
  PlaceBesideContainer(field, screens, BuildWallet(scene, assets.art, field, screens));

  scene.CreateObject("LeaderBoard")->AddComponent<LeaderBoard>();
  scene.CreateObject("AnalyticsStart")->AddComponent<AnalyticsStart>();

  // Kept across scene loads: the SDK is started once and its ad stays loaded between matches.
  GameObject* adsObject = scene.CreateObject("AdsManagerMax");
  auto* ads = adsObject->AddComponent<AdsManagerMax>();
  ads->sdkKey = assets.content.ads.sdkKey;
  ads->RewardedAdUnitId = assets.content.ads.rewardedAdUnitId;
  adsObject->AddComponent<DontDistroy>();
  return {detection};
}

}  // namespace game

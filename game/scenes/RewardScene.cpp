#include "game/scenes/RewardScene.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/UiArt.h"
#include "game/economy/CoinReward.h"
#include "game/scenes/ScenePalette.h"
#include "game/scenes/UiBuilder.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using ui::At;

namespace {

using palette::kHint;
constexpr Color kOffer = Color::Hex(0xf28c28);
// A coin at its full size in the burst; it leaves at a quarter of that and lands at twice it.
constexpr float kCoinSize = 84;

// The holder of a burst: `count` coins, unseen until they fly, on a ring around the reward, the
// first at the top and the others clockwise. Hidden until the first reward.
GameObject* AddCoinBurst(GameObject* reward, int count, float radius, art::ArtCache& art) {
  GameObject* holder = reward->CreateChild("CoinHold");
  holder->AddComponent<engine::RectTransform>()->SetSizeDelta(Vec2(0));
  for (int i = 0; i < count; ++i) {
    const float angle = std::numbers::pi_v<float> * (0.5f - 2.0f * static_cast<float>(i) / static_cast<float>(count));
    GameObject* coin = holder->CreateChild("Coin" + std::to_string(i));
    auto* rect = coin->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(Vec2(kCoinSize));
    rect->SetAnchoredPosition(radius * Vec2(std::cos(angle), std::sin(angle)));
    auto* picture = coin->AddComponent<engine::Image>();
    picture->sprite = art::IconSprite(art, art::Icon::Coin);
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    picture->color.a = 0;
  }
  holder->SetActive(false);
  return holder;
}

// A coin and the amount beside it.
engine::Text* CoinAmount(engine::Scene& scene, GameObject* parent, Vec2 at, Color color, art::ArtCache& art) {
  ui::Picture(scene, parent, "CoinIcon", At(Vec2(0.5f), at - Vec2(55, 0), Vec2(60)), palette::kWhite,
              art::IconSprite(art, art::Icon::Coin));
  return ui::Label(scene, parent, "Amount", At(Vec2(0.5f), at + Vec2(40, 0), Vec2(130, 70)), "+0", 48, color,
                   engine::TextAnchor::MiddleLeft);
}

// Beside the revive: a bonus of one in twenty of the match's coins, at least 10, which flies to
// the wallet by itself each time the card shows.
void BuildEndBonus(engine::Scene& scene, GameObject* card, GameObject* wallet, art::ArtCache& art) {
  GameObject* bonus = ui::Rect(scene, card, "EndBonus", At(Vec2(0.5f), Vec2(-260, -110), Vec2(250, 150)))->gameObject();
  ui::Label(scene, bonus, "Caption", At(Vec2(0.5f), Vec2(0, 40), Vec2(250, 50)), "BONUS", 36, kHint);
  auto* reward = bonus->AddComponent<CoinReward>();
  reward->rewardFinal = true;
  reward->autoReward = true;
  reward->coinReward = CoinAmount(scene, bonus, Vec2(0, -25), palette::kInk, art);
  reward->target = wallet;
  reward->coinHold = AddCoinBurst(bonus, 6, 110, art);
  reward->delay = 0.1f;
}

// Across from it, inside the card's rim, while the match dropped coins: twice those coins for
// watching an ad. The coins burst from the middle of the screen over a shade that holds the
// touches for a moment.
engine::RectTransform* BuildDoubleCoinsOffer(engine::Scene& scene, GameObject* panel, GameObject* card, GameObject* wallet,
                                             art::ArtCache& art) {
  const Vec2 size(250, 150);
  engine::Button* offer = ui::ActionButton(scene, card, "DoubleCoinsButton", At(Vec2(0.5f), Vec2(260, -110), size),
                                           art::ButtonSprite(art, size, kOffer), palette::kWhite,
                                           "CoinReward.RewardCoinsButton", {"DoubleCoins"});
  GameObject* face = offer->gameObject();
  ui::Label(scene, face, "Caption", At(Vec2(0.5f), Vec2(0, 38), Vec2(250, 50)), "Watch ad", 36, palette::kWhite);

  engine::Image* shade = ui::Picture(scene, panel, "DoubleCoins", ui::Fill(), Color::Hex(0x3b2a1a, 0));
  auto* reward = shade->gameObject()->AddComponent<CoinReward>();
  reward->rewardedAdFinal = true;
  reward->objsTohide = {face};
  reward->coinReward = CoinAmount(scene, face, Vec2(0, -22), palette::kWhite, art);
  reward->target = wallet;
  reward->coinHold = AddCoinBurst(shade->gameObject(), 10, 170, art);
  reward->delay = 0.08f;
  return shade->rectTransform();
}

}  // namespace

std::unique_ptr<GameObject> MakeClaimReward(art::ArtCache& art) {
  auto reward = engine::MakeTemplate("ClaimReward");
  reward->AddComponent<engine::RectTransform>()->SetSizeDelta(Vec2(0));
  auto* coins = reward->AddComponent<CoinReward>();
  coins->coinHold = AddCoinBurst(reward.get(), 5, 90, art);
  coins->delay = 0.1f;
  return reward;
}

void BuildMatchRewards(engine::Scene& scene, const GameField& field, GameScreens& screens, art::ArtCache& art) {
  GameObject* card = screens.failed.card;
  GameObject* wallet = field.coinCounter->gameObject();
  BuildEndBonus(scene, card, wallet, art);
  screens.covers.backdrops.push_back(
      BuildDoubleCoinsOffer(scene, card->transform().parent()->gameObject(), card, wallet, art));
}

}  // namespace game

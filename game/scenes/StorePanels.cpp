/*
 * Fills the cards of two menu panels, one with live wallet counters and a notice, the other with a
 * notice alone. BuildStore appends its two labels to the wallet's lists, and from then on the
 * wallet writes the amounts.
 */
#include "game/scenes/StorePanels.h"

#include <string>

#include "game/art/UiArt.h"
#include "game/economy/CollectablesManager.h"
#include "game/scenes/ScenePalette.h"
#include "game/scenes/UiBuilder.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using ui::At;

namespace {

using palette::kHint;

// A counter of the wallet on the card: its icon and the label the wallet keeps up to date.
engine::Text* Balance(PanelBuilder& b, GameObject* card, const char* name, art::Icon icon, Vec2 at) {
  // The icon reaches from 132 to 48 left of `at` and the label starts 25 right of... the icon's
  // right edge is 48 left of `at` and the label begins 25 left of it, so 23 stays free between
  // them.
  ui::Picture(b.scene(), card, std::string(name) + "Icon", At(Vec2(0.5f), at - Vec2(90, 0), Vec2(84)), palette::kWhite,
              art::IconSprite(b.art(), icon));
  return ui::Label(b.scene(), card, name, At(Vec2(0.5f), at + Vec2(75, 0), Vec2(200, 90)), "0", 60, palette::kInk,
                   engine::TextAnchor::MiddleLeft);
}

void ComingSoon(PanelBuilder& b, GameObject* card, const std::string& text) {
  b.Text(card, "ComingSoon", At(Vec2(0.5f), Vec2(0, -60), Vec2(700, 200)), text, 44, kHint);
}

}  // namespace

void BuildStore(PanelBuilder& b, CollectablesManager& wallet) {
  GameObject* card = b.SimplePanel(UIPanels::Store, "Store");
  b.Text(card, "WalletCaption", At(Vec2(0.5f), Vec2(0, 230), Vec2(600, 60)), "YOUR WALLET", 40, kHint);
  // The label is appended, so counters the wallet already keeps on other screens go on being
  // updated.
  wallet.coinsTxt.push_back(Balance(b, card, "StoreCoins", art::Icon::Coin, Vec2(-170, 130)));
  wallet.puzzleTxt.push_back(Balance(b, card, "StorePuzzles", art::Icon::Puzzle, Vec2(190, 130)));
  ComingSoon(b, card, "Coin packs and booster bundles are coming soon");
}

void BuildSale(PanelBuilder& b) {
  GameObject* card = b.SimplePanel(UIPanels::Sale, "Offers");
  ComingSoon(b, card, "Special offers are coming soon");
}

}  // namespace game

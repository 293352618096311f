#pragma once
// The Store and Offers panels of the main menu. The store shows the wallet's coins and puzzle
// points; what it will sell, and the offers, are announced as coming.
#include "game/scenes/PanelBuilder.h"

namespace game {

class CollectablesManager;

void BuildStore(PanelBuilder& b, CollectablesManager& wallet);
void BuildSale(PanelBuilder& b);

}  // namespace game

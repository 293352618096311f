#pragma once
// The simple builder's own panel ("My set" when the content asks for that builder): a button per
// size showing its character, the strip of the set, a play button shown once the set is complete,
// and the picker, a scrolled grid of the slot's own characters whose cells the builder recreates.
#include "game/scenes/PanelBuilder.h"

namespace game {

class BuildYourOwnManager1;

void BuildSimpleCustomPanel(PanelBuilder& b, BuildYourOwnManager1& builder);

}  // namespace game

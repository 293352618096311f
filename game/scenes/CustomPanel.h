#pragma once
// The custom panel of the game scene ("My set"): a button per size slot showing its character,
// the strip of the set's pictures, the tutorial's pointing hands, the play button that picks the
// custom mode, and the picker, a scrolled grid of the whole catalogue. The builder is wired to
// all of it.
#include "game/scenes/PanelBuilder.h"

namespace game {

class BuildYourOwnManager;

// `customMode` is the mode the play button picks.
void BuildCustomPanel(PanelBuilder& b, BuildYourOwnManager& builder, int customMode);

}  // namespace game

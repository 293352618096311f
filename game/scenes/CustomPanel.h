#pragma once
// The custom panel of the game scene ("My set"): a button per size slot showing its character,
// the strip of the set's pictures, the tutorial's pointing hands, the play button that picks the
// custom mode, and the picker, a scrolled grid of the whole catalogue. The builder is wired to
// all of it.
#include <memory>
#include <string>
#include <vector>

#include "game/scenes/PanelBuilder.h"

namespace game {

class BuildYourOwnManager;

// A set panel's slot buttons on its card: `count` square buttons, five to a row, hanging from `top`,
// named `name` and their index; each holds an "Image" for its character (`empty` until one is
// chosen) and its number.
std::vector<engine::Button*> SlotButtons(PanelBuilder& b, engine::GameObject* card, size_t count, float top,
                                         const std::string& name, const std::shared_ptr<engine::Sprite>& empty);

// `customMode` is the mode the play button picks.
void BuildCustomPanel(PanelBuilder& b, BuildYourOwnManager& builder, int customMode);

}  // namespace game

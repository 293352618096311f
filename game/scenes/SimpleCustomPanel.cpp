/*
 * Builds the two layers of a character picking screen and hands their parts to the builder that
 * runs them. BuildSimpleCustomPanel lays out the card with its strip, slot buttons and play
 * button, then calls BuildPicker, which adds the scrolled grid and a hidden cell to copy from. The
 * builder's buildMenus must be filled before the call, because its size decides how many strip
 * pictures and slot buttons are made. The strip pictures are appended to the builder's list, so a
 * second call on the same builder would leave it with a double set.
 */
#include "game/scenes/SimpleCustomPanel.h"

#include <string>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/art/Sprites.h"
#include "game/custom/BuildYourOwnManager1.h"
#include "game/scenes/CustomPanel.h"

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
using palette::kWood;
using palette::kGo;
using palette::kShade;
constexpr Color kSlot = palette::kCream;
constexpr Color kPrice = Color::Hex(0x2a1c10, 0.6f);
// What a slot shows until it has a character.

constexpr int kGridColumns = 4;
constexpr float kCellSide = 200;
constexpr float kCellGap = 20;
// Four cells of 200 with three gaps of 20 between them make 860; the outer edges have no gap.
constexpr float kGridWidth = kGridColumns * kCellSide + (kGridColumns - 1) * kCellGap;

// A picker cell, copied by the builder for every character of the slot; kept inactive.
GameObject* PickerCell(PanelBuilder& b, GameObject* parent) {
  engine::Button* button = ui::FacedButton(b.scene(), parent, "SimplePickerCell", At(Vec2(0, 1), Vec2(0), Vec2(kCellSide)),
                                           art::PanelSprite(b.art(), Vec2(kCellSide), kSlot, 24), kWhite);
  GameObject* cell = button->gameObject();
  ui::BlocksDropper(cell);
  GameObject* face = ui::Face(*button)->gameObject();
  // The picture starts without a sprite, and ui::Picture keeps the aspect only when it is given
  // one, so it is switched on here for the sprite that comes later.
  ui::Picture(b.scene(), face, "Image", At(Vec2(0.5f), Vec2(0, 6), Vec2(150)), kWhite)->preserveAspect = true;
  ui::Picture(b.scene(), face, "Selected", At(Vec2(0, 1), Vec2(38, -38), Vec2(56)), kWhite,
              art::IconSprite(b.art(), art::Icon::Available));
  engine::Image* price = ui::Picture(b.scene(), face, "Price", At(Vec2(0.5f, 0), Vec2(0, 34), Vec2(150, 52)),
                                     kWhite, art::PanelSprite(b.art(), Vec2(150, 52), kPrice, 26));
  // Having a sprite made ui::Picture keep the aspect; the price plate must fill its 150 by 52
  // rectangle instead.
  price->preserveAspect = false;
  // The builder writes the price into the text on the price's own object.
  engine::Text* figure = price->gameObject()->AddComponent<engine::Text>();
  figure->fontSize = 36;
  figure->color = kWhite;
  figure->alignment = engine::TextAnchor::MiddleCenter;
  cell->SetActive(false);
  return cell;
}

void BuildPicker(PanelBuilder& b, GameObject* canvas, BuildYourOwnManager1& builder) {
  GameObject* picker = ui::Rect(b.scene(), canvas, "SimpleSelectMenu", Fill())->gameObject();
  picker->AddComponent<engine::CanvasGroup>();
  b.Backdrop(picker, kShade);
  GameObject* card = b.Card(picker, Vec2(960, 1300));
  b.Text(card, "Title", At(Vec2(0.5f, 1), Vec2(0, -85), Vec2(800, 90)), "Pick a character", 60, kInk);

  // The content hangs from the view's top, one row high until the builder stretches it.
  engine::Image* view = ui::Picture(b.scene(), card, "SimpleViewport", At(Vec2(0.5f, 1), Vec2(0, -610), Vec2(kGridWidth + 20, 900)),
                                    Color::Hex(0xf3e6cc), nullptr, true);
  view->preserveAspect = false;
  view->gameObject()->AddComponent<engine::RectMask2D>();
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  engine::RectTransform* area =
      ui::Rect(b.scene(), view->gameObject(), "SimpleGrid", At(Vec2(0.5f, 1), Vec2(0), Vec2(kGridWidth, kCellSide + kCellGap)));
  // With the pivot on the top edge, added height grows downwards and the first row stays put. The
  // position is measured to the pivot, so the -10 below is a margin above the first row that
  // matches the ones at the sides.
  area->SetPivot(Vec2(0.5f, 1));
  area->SetAnchoredPosition(Vec2(0, -10));
  scroll->content = area;
  auto* grid = area->gameObject()->AddComponent<engine::GridLayoutGroup>();
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = kGridColumns;
  grid->cellSize = Vec2(kCellSide);
  grid->spacing = Vec2(kCellGap);

  b.Button(card, "SimpleSelectDone", At(Vec2(0.5f, 0), Vec2(0, 110), Vec2(480, 120)), kWood, "Done", 54,
           "BuildYourOwnManager1.ExitSelectMenu");
  builder.selectMenu = picker;
  builder.gridButtonsSelectMenu = grid;
  builder.scrollArea = area;
  // The cell to copy hangs from the card, not from the grid, so it is never one of the grid's own
  // children and takes no place in the layout.
  builder.selectMenuButtonPrefab = PickerCell(b, card);
}

}  // namespace

void BuildSimpleCustomPanel(PanelBuilder& b, BuildYourOwnManager1& builder) {
  GameObject* canvas = b.canvas()->gameObject();
  GameObject* panel = ui::Rect(b.scene(), canvas, "SimpleCustomPanel", Fill())->gameObject();
  panel->AddComponent<engine::CanvasGroup>();
  b.Backdrop(panel, kShade);
  GameObject* card = b.Card(panel, Vec2(1000, 1640));
  b.Text(card, "Title", At(Vec2(0.5f, 1), Vec2(0, -100), Vec2(800, 130)), "My set", 84, kTitle);
  b.Text(card, "Hint", At(Vec2(0.5f, 1), Vec2(0, -195), Vec2(900, 60)), "A character for every size", 38, kInk);

  // The strip of the set, one small picture per size.
  std::shared_ptr<engine::Sprite> empty = DiscSprite(b.art(), "EmptySlot", palette::kEmptySlot, 120);
  constexpr float kStripPitch = 68;
  for (size_t m = 0; m < builder.buildMenus.size(); ++m) {
    // Centres the strip on the card: three sizes stand at -68, 0 and 68. Both counts become floats
    // before the subtraction, since unsigned values would wrap around for the pictures left of the
    // centre.
    float x = (static_cast<float>(m) - (static_cast<float>(builder.buildMenus.size()) - 1) * 0.5f) * kStripPitch;
    engine::Image* picture = ui::Picture(b.scene(), card, "SimpleStrip" + std::to_string(m), At(Vec2(0.5f, 1), Vec2(x, -290), Vec2(60)), kWhite, empty);
    picture->preserveAspect = true;
    builder.progressionImages.push_back(picture);
  }

  std::vector<engine::Button*> slots = SlotButtons(b, card, builder.buildMenus.size(), -520, "SimpleSlot", empty);
  // Slot m belongs to size m, the same order as the strip pictures above, so one index serves the
  // menu, its button and its picture.
  for (size_t m = 0; m < slots.size(); ++m) builder.buildMenus[m].button = slots[m];

  // This builder's set is its own: playing starts a match in the current mode.
  builder.playModeButton = b.Button(card, "SimplePlayButton", At(Vec2(0.5f, 0), Vec2(0, 330), Vec2(620, 150)), kGo, "Play", 60,
                                    "UIManager.PlayButtonCallback")
                               .button;
  b.Button(card, "SimpleCustomBackButton", At(Vec2(0.5f, 0), Vec2(0, 150), Vec2(520, 120)), palette::kButtonWood, "Back", 54,
           "BuildYourOwnManager1.ExitCustomMenu");
  builder.customModeMenu = panel;

  // The picker comes after the panel on the same canvas, which makes it the later sibling and puts
  // it on top of the panel when both show.
  BuildPicker(b, canvas, builder);
}

}  // namespace game

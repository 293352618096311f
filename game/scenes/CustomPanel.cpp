#include "game/scenes/CustomPanel.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/art/Sprites.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/custom/VirtualizedGrid.h"
#include "game/shell/ButtonFace.h"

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
constexpr Color kPlain = Color::Hex(0x7aa6c2);
constexpr Color kHand = Color::Hex(0xaa590a);
constexpr Color kSlot = palette::kCream;
constexpr Color kChosen = Color::Hex(0xc9ecc1);
using palette::kShade;
constexpr Color kLocked = Color::Hex(0x2a1c10, 0.5f);
constexpr Color kMessage = Color::Hex(0xd9534f);

// The slot buttons, five to a row.
constexpr int kSlotColumns = 5;
constexpr float kSlotSide = 160;
constexpr float kSlotPitch = 178;
// The picker's grid: four columns of square cells in a view five rows high.
constexpr int kGridColumns = 4;
constexpr float kCellSide = 200;
constexpr float kCellGap = 20;
constexpr float kViewHeight = 900;
constexpr float kViewWidth = kGridColumns * kCellSide + (kGridColumns - 1) * kCellGap + 20;

// A hand of the tutorial: a badge that points at what to tap next.
GameObject* PointingHand(PanelBuilder& b, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position) {
  Vec2 size(170, 70);
  engine::Image* badge = ui::Picture(b.scene(), parent, name, At(anchor, position, size), kWhite,
                                     art::PanelSprite(b.art(), size, kHand, 30));
  badge->preserveAspect = false;
  b.Text(badge->gameObject(), "Caption", Fill(), "Tap!", 40, kWhite);
  return badge->gameObject();
}

// A badge in a cell's corner.
void Badge(PanelBuilder& b, GameObject* cell, const std::string& name, const std::string& caption, Vec2 size, Color color) {
  engine::Image* badge = ui::Picture(b.scene(), cell, name, At(Vec2(1), Vec2(-size.x * 0.5f - 8, -size.y * 0.5f - 8), size),
                                     kWhite, art::PanelSprite(b.art(), size, color, size.y * 0.5f));
  badge->preserveAspect = false;
  b.Text(badge->gameObject(), "Caption", Fill(), caption, 30, kWhite);
}

// One cell of the picker, copied by the grid: background, picture, choice mark, lock badges and
// the locked overlay with its price or advertisement count. Kept inactive.
GameObject* PickerCell(PanelBuilder& b, GameObject* parent) {
  engine::RectTransform* root = ui::Rect(b.scene(), parent, "PickerCell", At(Vec2(0, 1), Vec2(0), Vec2(kCellSide)));
  root->SetPivot(Vec2(0, 1));
  GameObject* cell = root->gameObject();
  auto* button = cell->AddComponent<engine::Button>();
  cell->AddComponent<engine::CanvasGroup>();
  ui::BlocksDropper(cell);
  // The cell's own rectangle takes the touches; what it shows is its face, which shrinks about
  // its middle while the cell is held.
  cell->AddComponent<engine::Image>()->color = Color::Clear();
  GameObject* face = ui::Rect(b.scene(), cell, "Face", Fill())->gameObject();
  cell->AddComponent<ButtonFace>()->face = face;
  engine::Image* bg = ui::Picture(b.scene(), face, "BG", Fill(), kWhite);
  bg->preserveAspect = false;
  button->targetGraphic = bg;
  engine::Image* picture = ui::Picture(b.scene(), face, "Image", At(Vec2(0.5f), Vec2(0, 6), Vec2(150)), kWhite);
  picture->preserveAspect = true;
  ui::Picture(b.scene(), face, "Selected", At(Vec2(0, 1), Vec2(38, -38), Vec2(56)), kWhite,
              art::IconSprite(b.art(), art::Icon::Available));
  Badge(b, face, "?", "?", Vec2(56), Color::Hex(0x6c5ce7));
  Badge(b, face, "Boss", "BOSS", Vec2(96, 50), Color::Hex(0xc0392b));

  engine::Image* grey = ui::Picture(b.scene(), face, "Grey", Fill(), kWhite, art::PanelSprite(b.art(), Vec2(kCellSide), kLocked, 24));
  grey->preserveAspect = false;
  GameObject* priceParent = ui::Rect(b.scene(), grey->gameObject(), "PriceParent", At(Vec2(0.5f, 0), Vec2(0, 34), Vec2(180, 56)))->gameObject();
  ui::Picture(b.scene(), priceParent, "Coin", At(Vec2(0.5f), Vec2(-50, 0), Vec2(48)), kWhite, art::IconSprite(b.art(), art::Icon::Coin));
  // Left-aligned after the coin, so its width (set by the grid for the price's figures) grows rightwards.
  engine::Text* price = b.Text(priceParent, "Price", At(Vec2(0.5f), Vec2(40, 0), Vec2(120, 56)), "0", 36, kWhite);
  price->alignment = engine::TextAnchor::MiddleLeft;
  price->rectTransform()->SetPivot(Vec2(0, 0.5f));
  price->rectTransform()->SetAnchoredPosition(Vec2(-20, 0));
  GameObject* ad = ui::Rect(b.scene(), grey->gameObject(), "Ad", At(Vec2(0.5f, 0), Vec2(0, 34), Vec2(180, 56)))->gameObject();
  engine::Image* adBadge = ui::Picture(b.scene(), ad, "AdBadge", At(Vec2(0.5f), Vec2(-42, 0), Vec2(70, 44)), kWhite,
                                       art::PanelSprite(b.art(), Vec2(70, 44), kPlain, 14));
  adBadge->preserveAspect = false;
  b.Text(adBadge->gameObject(), "Caption", Fill(), "AD", 28, kWhite);
  b.Text(ad, "AdCount", At(Vec2(0.5f), Vec2(38, 0), Vec2(90, 56)), "0/0", 36, kWhite);
  cell->SetActive(false);
  return cell;
}

// The picker over the panel: the slot's number, the scrolled grid and the way back.
void BuildPicker(PanelBuilder& b, GameObject* canvas, BuildYourOwnManager& builder) {
  GameObject* picker = ui::Rect(b.scene(), canvas, "SelectMenu", Fill())->gameObject();
  picker->AddComponent<engine::CanvasGroup>();
  b.Backdrop(picker, kShade);
  GameObject* card = b.Card(picker, Vec2(960, 1300));
  card->GetComponent<engine::RectTransform>()->SetAnchoredPosition(Vec2(0, -150));
  builder.progresionNumber = b.Text(card, "SlotNumber", At(Vec2(0, 1), Vec2(120, -85), Vec2(160, 110)), "1.", 80, kTitle);
  b.Text(card, "Title", At(Vec2(0.5f, 1), Vec2(60, -85), Vec2(640, 90)), "Pick a character", 60, kInk);

  engine::RectTransform* scroll = ui::Rect(b.scene(), card, "Scroll", At(Vec2(0.5f, 1), Vec2(0, -160), Vec2(kViewWidth, kViewHeight)));
  scroll->SetPivot(Vec2(0.5f, 1));
  scroll->SetAnchoredPosition(Vec2(0, -160));
  // The view's top is where the content hangs from, so the content's y is how far it is scrolled.
  engine::Image* view = ui::Picture(b.scene(), scroll->gameObject(), "Viewport", Fill(), Color::Hex(0xf3e6cc), nullptr, true);
  view->preserveAspect = false;
  view->rectTransform()->SetPivot(Vec2(0.5f, 1));
  view->gameObject()->AddComponent<engine::RectMask2D>();
  auto* scrollRect = scroll->gameObject()->AddComponent<engine::ScrollRect>();
  scrollRect->horizontal = false;
  engine::RectTransform* content = ui::Rect(b.scene(), view->gameObject(), "Content", At(Vec2(0.5f, 1), Vec2(0), Vec2(kViewWidth, kCellSide)));
  content->SetPivot(Vec2(0.5f, 1));
  content->SetAnchoredPosition(Vec2(0));
  scrollRect->content = content;

  // One row high; the builder stretches it over the catalogue's rows.
  engine::RectTransform* area = ui::Rect(b.scene(), content->gameObject(), "Grid", At(Vec2(0, 1), Vec2(0), Vec2(kViewWidth - 20, kCellSide + kCellGap)));
  area->SetPivot(Vec2(0, 1));
  area->SetAnchoredPosition(Vec2(10, -10));
  auto* layout = area->gameObject()->AddComponent<engine::GridLayoutGroup>();
  layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = kGridColumns;
  layout->cellSize = Vec2(kCellSide);
  layout->spacing = Vec2(kCellGap);

  auto* grid = b.scene().CreateObject("VirtualizedGrid")->AddComponent<VirtualizedGrid>();
  grid->content = content;
  grid->grid = layout;
  grid->scrollRect = scrollRect;
  grid->buttonPrefab = PickerCell(b, card);

  b.Button(card, "SelectMenuDone", At(Vec2(0.5f, 0), Vec2(0, 110), Vec2(480, 120)), kWood, "Done", 54,
           "BuildYourOwnManager.ExitSelectMenu");

  builder.selectMenu = picker;
  builder.gridButtonsSelectMenu = layout;
  builder.scrollArea = area;
  builder.virtualizedGrid = grid;
  builder.spriteUnselected = art::PanelSprite(b.art(), Vec2(kCellSide), kSlot, 24);
  builder.spriteSelected = art::PanelSprite(b.art(), Vec2(kCellSide), kChosen, 24);
}

// The strip of the set's thirteen pictures, and where it lives while the panel is closed.
void BuildStrip(PanelBuilder& b, GameObject* canvas, BuildYourOwnManager& builder,
                const std::shared_ptr<engine::Sprite>& empty) {
  GameObject* home = ui::Rect(b.scene(), canvas, "ProgressionHome", At(Vec2(0.5f), Vec2(0), Vec2(0)))->gameObject();
  // After the picker, so the messages that rise from the strip are seen over it too.
  GameObject* place = ui::Rect(b.scene(), canvas, "ProgressionPlace", At(Vec2(0.5f, 1), Vec2(0, -420), Vec2(880, 80)))->gameObject();
  Vec2 size(880, 80);
  engine::Image* strip = ui::Picture(b.scene(), home, "CustomProgression", At(Vec2(0.5f), Vec2(0), size), kWhite,
                                     art::PanelSprite(b.art(), size, Color::Hex(0xfff8ea, 0.9f), 30));
  strip->preserveAspect = false;
  builder.progressionImages.clear();
  for (int i = 0; i < kFruitTypeCount; ++i) {
    float x = (static_cast<float>(i) - (kFruitTypeCount - 1) * 0.5f) * 65;
    engine::Image* size13 = ui::Picture(b.scene(), strip->gameObject(), "Size" + std::to_string(i), At(Vec2(0.5f), Vec2(x, 0), Vec2(58)), kWhite);
    size13->preserveAspect = true;
    size13->sprite = empty;
    builder.progressionImages.push_back(size13);
  }
  strip->gameObject()->SetActive(false);
  builder.progressionImage = strip->gameObject();
  builder.originalParentProgression = home;
  builder.newParentProgression = place;

  Vec2 pill(820, 90);
  engine::Image* message = ui::Picture(b.scene(), place, "FloatingMessage", At(Vec2(0.5f), Vec2(0, 0), pill), kWhite,
                                       art::PanelSprite(b.art(), pill, kMessage, 45));
  message->preserveAspect = false;
  b.Text(message->gameObject(), "Text", Fill(), "", 46, kWhite);
  message->gameObject()->AddComponent<engine::CanvasGroup>();
  message->gameObject()->SetActive(false);
  builder.textNotAvailable = message->gameObject();
}

}  // namespace

std::vector<engine::Button*> SlotButtons(PanelBuilder& b, GameObject* card, size_t count, float top, const std::string& name,
                                         const std::shared_ptr<engine::Sprite>& empty) {
  std::vector<engine::Button*> buttons;
  for (size_t m = 0; m < count; ++m) {
    int row = static_cast<int>(m) / kSlotColumns, column = static_cast<int>(m) % kSlotColumns;
    int inRow = std::min(kSlotColumns, static_cast<int>(count) - row * kSlotColumns);
    Vec2 at((static_cast<float>(column) - (inRow - 1) * 0.5f) * kSlotPitch, top - static_cast<float>(row) * (kSlotPitch + 20));
    engine::Button* button = ui::FacedButton(b.scene(), card, name + std::to_string(m), At(Vec2(0.5f, 1), at, Vec2(kSlotSide)),
                                             art::ButtonSprite(b.art(), Vec2(kSlotSide), kSlot), kWhite);
    buttons.push_back(button);
    ui::BlocksDropper(button->gameObject());
    engine::Image* face = ui::Face(*button);
    ui::Picture(b.scene(), face->gameObject(), "Image", At(Vec2(0.5f), Vec2(0, 8), Vec2(120)), kWhite, empty)->preserveAspect = true;
    b.Text(face->gameObject(), "Number", At(Vec2(0, 1), Vec2(30, -26), Vec2(60, 44)), std::to_string(m + 1), 32, kInk);
  }
  return buttons;
}

void BuildCustomPanel(PanelBuilder& b, BuildYourOwnManager& builder, int customMode) {
  GameObject* panel = b.Panel(UIPanels::Custom);
  b.Backdrop(panel, kShade);
  GameObject* card = b.Card(panel, Vec2(1000, 1640));
  b.Text(card, "Title", At(Vec2(0.5f, 1), Vec2(0, -100), Vec2(800, 130)), "My set", 84, kTitle);
  b.Text(card, "Hint", At(Vec2(0.5f, 1), Vec2(0, -195), Vec2(900, 60)), "A character for every size", 38, kInk);

  // The slots, smallest size first, each showing its character and its number.
  float top = -560;
  // A size without its character shows a plain disc, on its button and in the strip.
  std::shared_ptr<engine::Sprite> empty = DiscSprite(b.art(), "EmptySlot", palette::kEmptySlot, 120);
  std::vector<engine::Button*> slots = SlotButtons(b, card, builder.buildMenus.size(), top, "SlotButton", empty);
  for (size_t m = 0; m < slots.size(); ++m) builder.buildMenus[m].button = slots[m];

  CaptionedButton play = b.Button(card, "CustomPlayButton", At(Vec2(0.5f, 0), Vec2(0, 330), Vec2(620, 150)), kGo,
                                  "Use this set", 60, "ModesManager.SelectMode", {std::to_string(customMode)});
  builder.playModeButton = play.button;
  b.Button(card, "CustomBackButton", At(Vec2(0.5f, 0), Vec2(0, 150), Vec2(520, 120)), palette::kButtonWood, "Back", 54,
           "BuildYourOwnManager.ExitCustomMenu");

  // The tutorial: the first slot, then the next slot, then the play button.
  builder.tutorialHand = PointingHand(b, card, "TutorialHand", Vec2(0.5f, 1), Vec2(-2 * kSlotPitch, top + 125));
  builder.tutorialHand2 = PointingHand(b, card, "TutorialHand2", Vec2(0.5f, 1), Vec2(-kSlotPitch, top + 125));
  builder.tutorialHandPlay = PointingHand(b, card, "TutorialHandPlay", Vec2(0.5f, 0), Vec2(0, 450));

  // Over the panel rather than on it: the picker is a screen of its own, and the strip with its
  // messages stays above the picker.
  BuildPicker(b, b.canvas()->gameObject(), builder);
  BuildStrip(b, b.canvas()->gameObject(), builder, empty);
}

}  // namespace game

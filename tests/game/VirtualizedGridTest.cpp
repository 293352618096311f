/*
 * Tests a scrolling picker that keeps a small pool of cells and rebinds them to the entries in
 * view, by running it in a real scene. The fixture builds the cell template, Load puts the scene
 * together, hands the entries to the grid and runs a frame, and the tests then scroll, tap or edit
 * entries and read the cells back. Entries are shared pointers, so a test that keeps its own
 * copies sees what the grid writes into them and can change them between bindings. The helpers
 * reach straight into the pool, so Load has to come first.
 */
#include "game/custom/VirtualizedGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/custom/BuildYourOwnManager.h"
#include "tests/game/ScratchPrefs.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;
using Builder = BuildYourOwnManager;

// A picker of 4 columns of 200 x 200 cells, 20 apart, in a view 900 high, over a catalogue of
// plain entries, with the builder that cells hand their taps to.
class VirtualizedGridTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // The template's width for the price label. Short prices get a narrower one, so this value also
  // shows when the grid has left the width alone or put it back.
  static constexpr float kConfiguredPriceWidth = 120;

  // The screen is as large as the canvas's reference resolution, so lengths in the layout and on
  // the screen agree one to one. The prefs are set before a scene is loaded, since what a cell
  // shows depends on stored progress.
  VirtualizedGridTest() {
    engine::Log::SetConsoleEnabled(false);
    engine::Screen::SetSize(1080, 1920);
    runtime.SetPrefs(scratchPrefs.Open());
    cellTemplate_ = MakeCell();
  }
  // The scenes go here, before the members are destroyed: the grid holds a raw pointer to
  // cellTemplate_, which is declared last and therefore freed first.
  ~VirtualizedGridTest() override {
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  // Both anchors are the same point, so the rect does not stretch with its parent and the size
  // delta is its full size.
  static engine::RectTransform* RectOn(GameObject* o, Vec2 anchor, Vec2 pivot, Vec2 size) {
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    return rect;
  }

  // The cell, with the parts the grid finds by name.
  static std::unique_ptr<GameObject> MakeCell() {
    auto cell = engine::MakeTemplate("Cell");
    RectOn(cell.get(), {0, 1}, {0, 1}, {200, 200});
    cell->AddComponent<engine::Image>();
    cell->AddComponent<engine::Button>();
    cell->AddComponent<engine::CanvasGroup>();
    // Returns the new child, so that calls can be nested for deeper parts such as Grey, Ad,
    // AdCount.
    auto part = [](GameObject* parent, const char* name) {
      GameObject* o = parent->CreateChild(name);
      RectOn(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40});
      return o;
    };
    // The inner pictures let the pointer through, which leaves it to the Image on the root, where
    // the Button sits.
    part(cell.get(), "BG")->AddComponent<engine::Image>()->raycastTarget = false;
    part(cell.get(), "Image")->AddComponent<engine::Image>()->raycastTarget = false;
    part(cell.get(), "Selected");
    part(cell.get(), "?");
    part(cell.get(), "Boss");
    GameObject* grey = part(cell.get(), "Grey");
    GameObject* priceParent = part(grey, "PriceParent");
    part(priceParent, "Price")->AddComponent<engine::Text>()->rectTransform()->SetSizeDelta({kConfiguredPriceWidth, 40});
    part(part(grey, "Ad"), "AdCount")->AddComponent<engine::Text>();
    return cell;
  }

  // Every entry is an object of its own, because EntryOf tells entries apart by address and not by
  // their values.
  std::vector<Builder::WobbinPtr> Entries(int count) {
    std::vector<Builder::WobbinPtr> entries;
    for (int i = 0; i < count; ++i) entries.push_back(std::make_shared<Builder::WobbinsData>());
    return entries;
  }

  // Builds the picker over `entries` and runs a frame.
  void Load(std::vector<Builder::WobbinPtr> entries) {
    // The function runs when the scene is loaded and overwrites the fixture's pointers, so after a
    // second Load they refer to the new objects.
    runtime.scenes().Register(0, "Picker", [this](engine::Scene& s) {
      s.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
      builder = s.CreateObject("BuildYourOwnManager")->AddComponent<Builder>();
      builder->spriteSelected = selectedSprite;
      builder->spriteUnselected = unselectedSprite;
      GameObject* canvasObject = s.CreateObject("Canvas");
      canvasObject->AddComponent<engine::RectTransform>();
      canvasObject->AddComponent<engine::Canvas>()->SetReferenceResolution({1080, 1920});
      GameObject* viewObject = s.CreateObject("Scroll", canvasObject);
      // The view hangs from the middle of the canvas. Its 900 fit into the 960 below the centre,
      // so the point Wheel aims at is on the screen.
      RectOn(viewObject, {0.5f, 0.5f}, {0.5f, 1}, {900, 900});
      viewObject->AddComponent<engine::Image>();
      viewObject->AddComponent<engine::RectMask2D>();
      scroll = viewObject->AddComponent<engine::ScrollRect>();
      scroll->horizontal = false;
      // Without inertia the content does not glide on, so its position can be compared right after
      // the frame that handled the wheel.
      scroll->inertia = false;
      GameObject* contentObject = s.CreateObject("Content", viewObject);
      // The content hangs from the top of the view: y is 0 at the top and grows while scrolling
      // down. The height of 220 is a start value that the grid replaces with one for all rows.
      content = RectOn(contentObject, {0.5f, 1}, {0.5f, 1}, {900, 220});
      scroll->content = content;
      GameObject* gridObject = s.CreateObject("Grid", contentObject);
      RectOn(gridObject, {0, 1}, {0, 1}, {900, 220});
      auto* layout = gridObject->AddComponent<engine::GridLayoutGroup>();
      // The grid's columns and row height come from this layout: 4 columns, and 200 + 20 = 220
      // from one row to the next.
      layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
      layout->constraintCount = 4;
      layout->cellSize = {200, 200};
      layout->spacing = {20, 20};
      grid = s.CreateObject("VirtualizedGrid")->AddComponent<VirtualizedGrid>();
      grid->content = content;
      grid->grid = layout;
      grid->scrollRect = scroll;
      // Only lent to the grid; the fixture keeps the ownership.
      grid->buttonPrefab = cellTemplate_.get();
    });
    runtime.scenes().LoadScene(0);
    // As the builder does at its start.
    grid->Init(entries);
    Frames(1);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(kFrame);
  }
  // The wheel turned over the middle of the view.
  void Wheel(float notches) {
    // The pointer must be over the view for the wheel to reach it. Both inputs are given before
    // the one frame that handles them.
    runtime.input().PointerMove(scroll->GetComponent<engine::RectTransform>()->screenRect().center());
    runtime.input().Wheel({0, notches});
    Frames(1);
  }

  GameObject* Cell(size_t i) { return grid->pool[i]; }
  GameObject* PartOf(size_t cell, const char* name) { return Cell(cell)->FindDescendant(name); }
  // Asks for the state in the hierarchy, so a part also counts as hidden when a parent is off, as
  // Price does under a hidden Grey.
  bool Shows(size_t cell, const char* name) { return PartOf(cell, name)->activeInHierarchy(); }
  std::string TextOf(size_t cell, const char* name) { return PartOf(cell, name)->GetComponent<engine::Text>()->text; }
  // The entry a cell is bound to, and where it stands.
  int EntryOf(size_t cell) {
    // Returns the index of the entry with the same address, or -1 if the cell's entry is not in
    // the grid's data.
    const auto& bound = grid->selectMenuButtons[cell].wobbin;
    for (size_t k = 0; k < grid->data.size(); ++k)
      if (grid->data[k] == bound) return static_cast<int>(k);
    return -1;
  }
  Vec2 PlaceOf(size_t cell) { return Cell(cell)->GetComponent<engine::RectTransform>()->anchoredPosition(); }
  // Entries fill row by row from the top left, with y going down. Entry 22 is in column 22 % 4 = 2
  // and row 22 / 4 = 5, so it stands at (440, -1100).
  static Vec2 PlaceOfEntry(int k) { return {220.0f * static_cast<float>(k % 4), -220.0f * static_cast<float>(k / 4)}; }

  // Declared before the runtime and so destroyed after it, because the runtime uses the store
  // opened from it.
  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  Builder* builder = nullptr;
  VirtualizedGrid* grid = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  // Both sprites have the same name, so the tests can only tell them apart by pointer.
  std::shared_ptr<engine::Sprite> selectedSprite = std::make_shared<engine::Sprite>("Cell", nullptr);
  std::shared_ptr<engine::Sprite> unselectedSprite = std::make_shared<engine::Sprite>("Cell", nullptr);

  std::unique_ptr<GameObject> cellTemplate_;
};

TEST_F(VirtualizedGridTest, MakesCellsForTheViewAndTwoRowsMoreAndContentForEveryRow) {
  Load(Entries(50));
  EXPECT_EQ(grid->columns, 4);
  EXPECT_FLOAT_EQ(grid->cellHeight, 220);
  // Five rows of 220 cover the 900 of the view.
  EXPECT_EQ(grid->visibleCount, 28);
  // Five rows and two more make 7 * 4 = 28 cells for 50 entries; the other 22 entries appear only
  // through rebinding.
  EXPECT_EQ(grid->pooledCount, 28);
  EXPECT_EQ(grid->pool.size(), 28u);
  // 50 entries in 4 columns need 13 rows, the last with 2 entries. With 90 added to the rows that
  // is 2950.
  EXPECT_FLOAT_EQ(content->rect().height, 13 * 220 + 90);
  EXPECT_EQ(grid->firstVisibleIndex, 0);
  for (size_t i = 0; i < 28; ++i) {
    EXPECT_EQ(EntryOf(i), static_cast<int>(i));
    EXPECT_EQ(PlaceOf(i), PlaceOfEntry(static_cast<int>(i))) << "cell " << i;
  }
}

TEST_F(VirtualizedGridTest, ScrollingRebindsTheCellsToTheRowsInViewAndStopsAtTheLastEntries) {
  Load(Entries(50));
  content->SetAnchoredPositionY(700);
  Frames(1);
  // Row 700 / 220 = 3 is the first in view.
  EXPECT_EQ(grid->firstVisibleIndex, 12);
  // Cells keep their pool order, so cell 0 takes the first entry in view and the others follow.
  EXPECT_EQ(EntryOf(0), 12);
  EXPECT_EQ(PlaceOf(0), PlaceOfEntry(12));

  // Far past the end in one turn of the wheel: the cells stay within the list.
  Wheel(-100);
  EXPECT_NEAR(content->anchoredPosition().y, 2950 - 900, 0.01f);
  // At offset 2050 the first row in view is 2050 / 220 = 9, which starts at entry 36, and 28 cells
  // from there would run to 64. The start is held at 22 instead. That is in the middle of a row,
  // so cell 0 stands in column 2.
  EXPECT_EQ(grid->firstVisibleIndex, 50 - 28);
  for (size_t i = 0; i < 28; ++i) {
    EXPECT_EQ(EntryOf(i), 22 + static_cast<int>(i));
    EXPECT_EQ(PlaceOf(i), PlaceOfEntry(22 + static_cast<int>(i)));
    EXPECT_TRUE(Cell(i)->activeSelf());
  }

  // Back up a few notches: the first row follows the content.
  Wheel(20);
  ASSERT_NEAR(content->anchoredPosition().y, 2050 - 20 * scroll->scrollSensitivity, 0.01f);
  // The plain product holds up to row 5, entry 20; row 6 would give 24 and be held at 22. The 20
  // notches therefore have to bring the offset below 6 * 220 = 1320.
  EXPECT_EQ(grid->firstVisibleIndex, 4 * static_cast<int>(content->anchoredPosition().y / 220));
  for (size_t i = 0; i < 28; ++i) EXPECT_EQ(PlaceOf(i), PlaceOfEntry(EntryOf(i)));

  // Content pulled above its top counts as the top.
  content->SetAnchoredPositionY(-150);
  // Called directly, with no frame in between, so nothing can move the content from -150 before
  // the grid reads it.
  grid->UpdateVisible(false);
  EXPECT_EQ(grid->firstVisibleIndex, 0);
}

TEST_F(VirtualizedGridTest, FewerEntriesThanTheViewHoldsGetOneCellEachAndAnEmptyCatalogueNone) {
  Load(Entries(10));
  EXPECT_EQ(grid->pool.size(), 10u);
  // 10 entries take 3 rows, 750 in all. That is less than the 900 of the view, so the wheel below
  // has nothing to scroll.
  EXPECT_FLOAT_EQ(content->rect().height, 3 * 220 + 90);
  Wheel(-3);
  EXPECT_EQ(grid->firstVisibleIndex, 0);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(EntryOf(i), static_cast<int>(i));

  // The old scene has to be gone before Load registers and loads the same scene index again.
  runtime.scenes().UnloadAll();
  Load({});
  EXPECT_TRUE(grid->pool.empty());
  EXPECT_FLOAT_EQ(content->rect().height, 90);
}

TEST_F(VirtualizedGridTest, EachCellShowsWhatItsEntryNeeds) {
  // Nine entries fit without scrolling, so cell n shows entry n throughout the test.
  auto entries = Entries(9);
  entries[0]->price = 150;
  entries[1]->price = 999;
  entries[2]->price = 1000;
  entries[3]->price = 10000;
  entries[4]->adCount = 3;
  entries[4]->adViewed = 1;
  entries[5]->secret = 9;
  entries[6]->boss = 4;
  entries[7]->price = 150;
  entries[7]->isUnlocked = true;
  entries[8]->selected = true;
  // Ads are still to be watched here, yet being chosen takes precedence and keeps the grey cover
  // off.
  entries[8]->adCount = 2;
  Load(entries);

  auto priceWidth = [this](size_t cell) {
    return PartOf(cell, "Price")->GetComponent<engine::RectTransform>()->rect().width;
  };
  EXPECT_TRUE(Shows(0, "Grey"));
  EXPECT_TRUE(Shows(0, "PriceParent"));
  EXPECT_FALSE(Shows(0, "Ad"));
  EXPECT_EQ(TextOf(0, "Price"), "150");
  // The width goes by the number of digits: 70 for three, 88 for four, while five keep the
  // template's 120.
  EXPECT_FLOAT_EQ(priceWidth(0), 70);
  EXPECT_FLOAT_EQ(priceWidth(1), 70);
  EXPECT_FLOAT_EQ(priceWidth(2), 88);
  EXPECT_FLOAT_EQ(priceWidth(3), kConfiguredPriceWidth);
  EXPECT_EQ(TextOf(3, "Price"), "10000");

  EXPECT_TRUE(Shows(4, "Ad"));
  EXPECT_FALSE(Shows(4, "PriceParent"));
  EXPECT_EQ(TextOf(4, "AdCount"), "1/3");

  // Mode 9 not passed, mode 4's boss not beaten: dark, faded and badged.
  EXPECT_TRUE(entries[5]->notAvail);
  EXPECT_TRUE(Shows(5, "?"));
  EXPECT_FALSE(Shows(5, "Boss"));
  EXPECT_FLOAT_EQ(Cell(5)->GetComponent<engine::CanvasGroup>()->alpha, 0.3f);
  EXPECT_EQ(PartOf(5, "Image")->GetComponent<engine::Image>()->color, engine::Color(0, 0, 0, 1));
  EXPECT_TRUE(entries[6]->notAvail);
  EXPECT_TRUE(Shows(6, "Boss"));
  EXPECT_FALSE(Shows(6, "?"));

  EXPECT_FALSE(Shows(7, "Grey")) << "bought";
  EXPECT_FALSE(Shows(8, "Grey")) << "chosen";
  EXPECT_TRUE(Shows(8, "Selected"));
  EXPECT_EQ(PartOf(8, "BG")->GetComponent<engine::Image>()->sprite, selectedSprite);
  EXPECT_FALSE(Shows(0, "Selected"));
  EXPECT_EQ(PartOf(0, "BG")->GetComponent<engine::Image>()->sprite, unselectedSprite);

  // Once the milestones are reached the entries show as any other at the next binding.
  runtime.prefs().SetInt("ModesPassed9", 1);
  runtime.prefs().SetInt("ModesBoss4", 1);
  // Nothing has scrolled, so the first entry is the same as before; passing true has the cells
  // bound again all the same.
  grid->UpdateVisible(true);
  EXPECT_FALSE(entries[5]->notAvail);
  EXPECT_FALSE(Shows(5, "?"));
  EXPECT_FLOAT_EQ(Cell(5)->GetComponent<engine::CanvasGroup>()->alpha, 1);
  EXPECT_EQ(PartOf(5, "Image")->GetComponent<engine::Image>()->color, engine::Color::White());
  EXPECT_FALSE(entries[6]->notAvail);
  EXPECT_FALSE(Shows(6, "Boss"));
}

TEST_F(VirtualizedGridTest, DeselectClearsTheMarksOfEveryEntryAndCellAndATapReachesTheBuilder) {
  auto entries = Entries(50);
  entries[3]->selected = true;
  entries[45]->selected = true;  // never bound yet
  Load(entries);
  ASSERT_TRUE(Shows(3, "Selected"));
  // Going through the cells alone would miss entry 45, which lies beyond the 28 bound ones and
  // would come up marked when scrolled to.
  grid->Deselect();
  EXPECT_FALSE(entries[3]->selected);
  EXPECT_FALSE(entries[45]->selected);
  EXPECT_FALSE(Shows(3, "Selected"));
  EXPECT_EQ(PartOf(3, "BG")->GetComponent<engine::Image>()->sprite, unselectedSprite);

  // A tap on a free entry chooses it for the slot open at the time of the tap.
  Builder::BuildMenu slot;
  builder->buildMenus = {slot, slot};
  // Index 1 is valid only because two slots were added. They are set after the cells were bound,
  // so the tap has to look them up when it happens.
  builder->currentMenuIndex = 1;
  // The stored value and the builder's own copy are set alike, so it does not matter which of them
  // is read.
  runtime.prefs().SetInt("TutCustom", 3);
  builder->tutCustom = 3;
  // Invokes the handler without pointer input. No frame follows, so the cell must already show the
  // mark when the call returns.
  Cell(5)->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(entries[5]->selected);
  EXPECT_TRUE(Shows(5, "Selected"));
  EXPECT_EQ(PartOf(5, "BG")->GetComponent<engine::Image>()->sprite, selectedSprite);
}

}  // namespace
}  // namespace game

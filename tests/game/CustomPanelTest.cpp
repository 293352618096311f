// The custom panel of the game scene as a player uses it: the slots, the picker's taps that
// refuse, buy, ask for advertisements or choose, the floating messages, the tutorial's hands,
// and the ways in and out, over the real catalogue (content/custom.json) and an advertising SDK
// the test drives.
#include <memory>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/custom/VirtualizedGrid.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ModesManager.h"
#include "game/field/Fruit.h"
#include "game/field/FruitManager.h"
#include "game/scenes/Actions.h"
#include "tests/game/FakeAdSdk.h"
#include "tests/game/PressFeel.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

// Places in the catalogue (content/custom.json).
constexpr int kPip = 0;         // free
// Entry numbers run on through the slots, while stored keys use slot and position. Entry 5 is
// stored as Wobbin_1_1, so slot 1 starts at 4.
constexpr int kNib = 2;         // locked until mode 1 is passed ("LAGOON")
// Slot 2 starts at entry 7, so its position 1 is entry 8 and its keys begin with Wobbin_2_1.
constexpr int kJelly = 8;       // 150 coins; slot 2, position 1
constexpr int kPetal = 19;      // 3 ads; slot 5, position 1
constexpr int kTreacle = 39;    // free
constexpr int kCustomMode = 15;

// Drives the panel through taps on the loaded scene and checks three things side by side: what is
// shown, what the managers hold and what is stored. Stored values a test needs must be set before
// Start, which loads the scene; OpenPanel, OpenSlot and TapEntry then follow in that order.
class CustomPanelTest : public ShellTest {
 protected:
  CustomPanelTest() {
    auto fake = std::make_unique<FakeAdSdk>();
    // Taken before the move, which leaves the unique_ptr empty. The services own the SDK from then
    // on.
    sdk = fake.get();
    runtime.services().SetAds(std::move(fake));
  }

  // The game scene with `coins` in the wallet, its menu up and the ads loaded.
  void Start(int coins = 200) {
    // Written before the scene loads, so the wallet starts from it.
    runtime.prefs().SetInt("Coins", coins);
    LoadGameScene();
    Seconds(1);
    // Initialising comes first, then the load, which leaves an advertisement ready to show.
    sdk->FinishInitialize();
    sdk->FinishLoad();
  }
  void OpenPanel() {
    Tap("CustomButton");
    Seconds(0.3f);
  }
  void OpenSlot(int slot) {
    Tap("SlotButton" + std::to_string(slot));
    Seconds(0.2f);
  }
  // Scrolls the picker to the entry's row and taps its cell.
  void TapEntry(int k) {
    // Rows hold four cells and are 220 high: entry 19 is in row 19 / 4 = 4, so the content moves
    // to 880.
    VirtualizedGrid& grid = *builder().virtualizedGrid;
    grid.content->SetAnchoredPositionY(220.0f * static_cast<float>(k / 4));
    // Stops any scrolling still under way, which would carry the content off the position just
    // set.
    grid.scrollRect->StopMovement();
    // Gives the grid time to bind its buttons to the rows now in view before a cell is looked up.
    Frames(2);
    engine::GameObject* cell = CellOf(k);
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_NE(cell, nullptr) << "entry " << k << " is not bound";
    engine::Vec2 point = cell->FindDescendant("BG")->GetComponent<engine::RectTransform>()->screenRect().center();
    // Press and release fall in separate frames at the same point, so the input sees a tap and not
    // a drag.
    runtime.input().PointerDown(point);
    Frames(1);
    runtime.input().PointerUp(point);
    Frames(1);
  }
  // The grid binds its buttons to entries as needed, so an entry has a cell only while one is
  // bound to it. An inactive button is passed over even if it still refers to the entry. Returns
  // null when there is none, which CellText does not check.
  engine::GameObject* CellOf(int k) {
    for (const auto& b : builder().virtualizedGrid->selectMenuButtons)
      if (b.wobbin == builder().allWobbins[static_cast<size_t>(k)] && b.buttonGO->activeSelf()) return b.buttonGO;
    return nullptr;
  }
  std::string CellText(int k, const char* part) { return CellOf(k)->FindDescendant(part)->GetComponent<engine::Text>()->text; }
  // The messages floating now.
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    engine::GameObject* place = builder().newParentProgression;
    for (int i = 0; i < place->childCount(); ++i) {
      engine::GameObject* o = place->child(i);
      if (o->activeSelf() && o->name == "FloatingMessage") texts.push_back(o->GetComponentInChildren<engine::Text>()->text);
    }
    return texts;
  }
  // Null while the slot has no choice.
  const Fruit* ChoiceOf(int slot) { return builder().buildMenus[static_cast<size_t>(slot)].wobbinPrefabs; }
  // Tests compare this pointer with a slot's choice, so they check for the same object and not for
  // equal contents.
  const Fruit* TemplateOf(int k) { return builder().allWobbins[static_cast<size_t>(k)]->prefap->GetComponent<Fruit>(); }
  bool ShownInScene(const char* name) { return Find(name)->activeInHierarchy(); }

  BuildYourOwnManager& builder() { return *BuildYourOwnManager::Instance; }
  CollectablesManager& wallet() { return *CollectablesManager::Instance; }

  FakeAdSdk* sdk = nullptr;
};

// The character costs 150: with 100 coins nothing may change, with 200 the wallet keeps 50 and the
// character is unlocked and chosen by the same tap.
TEST_F(CustomPanelTest, APriceIsRefusedWithTooFewCoinsAndPaidWithEnough) {
  struct Case {
    int coins;
    int left;
    bool chosen;
    std::vector<std::string> messages;
  };
  for (const Case& c : {Case{100, 100, false, {"NOT ENOUGH COINS"}}, Case{200, 50, true, {}}}) {
    SCOPED_TRACE(c.coins);
    Start(c.coins);
    OpenPanel();
    OpenSlot(2);
    TapEntry(kJelly);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(wallet().ReturnCoins(), c.left);
    // The default of -1 tells a missing key from a stored amount.
    EXPECT_EQ(runtime.prefs().GetInt("Coins", -1), c.left);
    EXPECT_EQ(builder().allWobbins[kJelly]->isUnlocked, c.chosen);
    EXPECT_EQ(runtime.prefs().GetInt("Wobbin_2_1_Unlocked", 0), c.chosen ? 1 : 0);
    EXPECT_EQ(ChoiceOf(2), c.chosen ? TemplateOf(kJelly) : nullptr);
    EXPECT_EQ(runtime.prefs().GetInt("SelectedWobbinIndex_2", -1), c.chosen ? kJelly : -1);
    EXPECT_EQ(CellOf(kJelly)->FindDescendant("Grey")->activeSelf(), !c.chosen);
    // The message rises, fades and goes.
    Seconds(2);
    EXPECT_TRUE(Messages().empty());
    // The scene and the stored values both go, or the next case would begin with this one's coins,
    // choice and unlocks.
    runtime.scenes().UnloadAll();
    runtime.prefs().DeleteAll();
  }
}

TEST_F(CustomPanelTest, AdsCountOneByOneOnTheCellAndTheLastUnlocksAndChooses) {
  // One of the three advertisements is already counted, so two rewarded ones complete it.
  runtime.prefs().SetInt("Wobbin_5_1_AdViewed", 1);
  Start();
  OpenPanel();
  // Slot 7 is open although the entry belongs to slot 5 of the catalogue: the choice goes to the
  // open slot, while the count and unlock are stored under the entry's own place, 5_1.
  OpenSlot(7);
  EXPECT_EQ(CellText(kPetal, "AdCount"), "1/3") << "scrolled to on the tap below";
  TapEntry(kPetal);
  // Asserted so that no SDK event is raised for an advertisement that never started.
  ASSERT_EQ(sdk->shows.size(), 1u);
  sdk->onDisplayed.Raise();
  sdk->onRewardReceived.Raise();
  sdk->onHidden.Raise();
  Frames(1);
  EXPECT_EQ(CellText(kPetal, "AdCount"), "2/3");
  EXPECT_EQ(runtime.prefs().GetInt("Wobbin_5_1_AdViewed", 0), 2);
  EXPECT_EQ(ChoiceOf(7), nullptr);

  // Closed before its reward: nothing is counted, and a late reward is not either.
  sdk->FinishLoad();
  TapEntry(kPetal);
  ASSERT_EQ(sdk->shows.size(), 2u);
  sdk->onDisplayed.Raise();
  sdk->onHidden.Raise();
  // The reward comes after the advertisement was hidden, so it must leave the count at 2.
  sdk->onRewardReceived.Raise();
  Frames(1);
  EXPECT_EQ(builder().allWobbins[kPetal]->adViewed, 2);

  // The last advertisement has been shown, so another is loaded before the next tap.
  sdk->FinishLoad();
  TapEntry(kPetal);
  ASSERT_EQ(sdk->shows.size(), 3u);
  sdk->onDisplayed.Raise();
  sdk->onRewardReceived.Raise();
  sdk->onHidden.Raise();
  Frames(1);
  EXPECT_TRUE(builder().allWobbins[kPetal]->isUnlocked);
  EXPECT_EQ(runtime.prefs().GetInt("Wobbin_5_1_Unlocked", 0), 1);
  EXPECT_EQ(ChoiceOf(7), TemplateOf(kPetal));
  EXPECT_FALSE(CellOf(kPetal)->FindDescendant("Grey")->activeSelf());
  EXPECT_TRUE(CellOf(kPetal)->FindDescendant("Selected")->activeSelf());
}

// Nothing is stored, so mode 1 has not been passed. The message ends with the place name from the
// entry's catalogue text.
TEST_F(CustomPanelTest, AnEntryBehindAnUnpassedModeIsRefusedWithWhereToEarnIt) {
  Start();
  OpenPanel();
  OpenSlot(0);
  TapEntry(kNib);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"FIRST UNBLOCK IN LAGOON"}));
  EXPECT_EQ(ChoiceOf(0), nullptr);
}

TEST_F(CustomPanelTest, AStoredTutorialStepOrAdCountOutOfRangeIsTakenInRangeWithAWarning) {
  // Set up before Start, so that warnings written while the scene loads are captured as well.
  engine::LogCapture log;
  runtime.prefs().SetInt("TutCustom", 7);
  runtime.prefs().SetInt("Wobbin_5_1_AdViewed", -4);
  runtime.prefs().SetInt("Wobbin_1_1_AdViewed", 99);
  Start();
  OpenPanel();
  EXPECT_FALSE(ShownInScene("TutorialHand"));
  // 3 is the tutorial's last step, so a stored 7 becomes 3. Advertisement counts are held between
  // 0 and what the entry needs: -4 becomes 0 and 99 becomes 2.
  EXPECT_EQ(builder().tutCustom, 3);
  EXPECT_TRUE(log.Contains("stored TutCustom is 7; the tutorial is taken as done"));
  EXPECT_EQ(builder().allWobbins[kPetal]->adViewed, 0);
  EXPECT_EQ(builder().allWobbins[5]->adViewed, 2) << "Tink needs two";
  EXPECT_TRUE(log.Contains("stored Wobbin_1_1_AdViewed is 99; it counts as 2"));
}

// Follows the stored step: 0 at the start, 1 after the first choice, 2 when the next slot is
// opened, 3 once all the slots are filled. Each step moves or hides a hand, so the order of taps
// matters.
TEST_F(CustomPanelTest, TheTutorialLeadsFromTheFirstSlotToThePlayButtonWhichPlaysTheSet) {
  Start();
  EXPECT_FALSE(Shown(UIPanels::Custom));
  OpenPanel();
  ASSERT_TRUE(Shown(UIPanels::Custom));
  EXPECT_TRUE(ShownInScene("TutorialHand"));
  EXPECT_FALSE(ShownInScene("CustomPlayButton"));
  EXPECT_TRUE(ShownInScene("CustomProgression"));

  OpenSlot(4);
  // Slots count from 0 but are shown from 1.
  EXPECT_EQ(builder().progresionNumber->text, "5.");
  TapEntry(kPip);
  EXPECT_EQ(runtime.prefs().GetInt("TutCustom", 0), 1);
  EXPECT_FALSE(ShownInScene("TutorialHand"));
  EXPECT_TRUE(ShownInScene("TutorialHand2"));
  // The slot's button and the strip show the choice.
  auto* face = Find("SlotButton4")->FindDescendant("Image")->GetComponent<engine::Image>();
  EXPECT_EQ(face->sprite, TemplateOf(kPip)->GetSprite());
  EXPECT_EQ(builder().progressionImages[4]->sprite, TemplateOf(kPip)->GetSprite());
  Tap("SelectMenuDone");
  Seconds(0.2f);
  EXPECT_FALSE(builder().selectMenu->activeSelf());

  for (int slot = 0; slot < kFruitTypeCount; ++slot) {
    // Slot 4 was filled above, which makes slot 0 the second slot opened and the place to check
    // step 2.
    if (slot == 4) continue;
    OpenSlot(slot);
    if (slot == 0) {
      EXPECT_EQ(runtime.prefs().GetInt("TutCustom", 0), 2);
      EXPECT_FALSE(ShownInScene("TutorialHand2"));
    }
    // The same character may fill several slots. The last one gets a different character, so the
    // set is not thirteen times the same.
    TapEntry(slot == 12 ? kTreacle : kPip);
    Tap("SelectMenuDone");
    Seconds(0.2f);
  }
  EXPECT_TRUE(builder().HasCompleteSet());
  EXPECT_TRUE(ShownInScene("CustomPlayButton"));
  EXPECT_EQ(runtime.prefs().GetInt("TutCustom", 0), 3);
  EXPECT_TRUE(ShownInScene("TutorialHandPlay"));

  Tap("CustomPlayButton");
  Seconds(0.3f);
  EXPECT_TRUE(Shown(UIPanels::MainMenu));
  EXPECT_FALSE(Shown(UIPanels::Custom));
  EXPECT_FALSE(ShownInScene("CustomProgression")) << "the strip goes back with the panel";
  EXPECT_EQ(ModesManager::Instance->modes, kCustomMode);
  EXPECT_EQ(FruitManager::Instance->fruitPrefabs[12], builder().selectedWobbinsPrefabs[12]);
  // The piece built for the last slot must carry the largest size, whichever character was chosen
  // for it.
  EXPECT_EQ(FruitManager::Instance->fruitPrefabs[12]->fruitType, FruitType::Treispe);

  // Entering again hides the play hand.
  OpenPanel();
  EXPECT_FALSE(ShownInScene("TutorialHandPlay"));
}

TEST_F(CustomPanelTest, ASlotAndAPickersCellFeelLikeEveryOtherButtonUnderTheFingerAndStillDoTheirWork) {
  // Put in place before the scene loads, so the sounds of the presses are recorded by it.
  engine::RecordingMixer& mixer = engine::Audio::UseRecordingMixer();
  Start();
  OpenPanel();
  engine::GameObject* slot = Find("SlotButton4");
  // FeelPress is a full press, so it also opens the picker, which the lines below depend on.
  EXPECT_EQ(FeelPress(runtime, mixer, *slot), kButtonFeel);
  Seconds(0.2f);
  ASSERT_TRUE(builder().selectMenu->activeSelf());
  engine::GameObject* cell = CellOf(kPip);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(FeelPress(runtime, mixer, *cell), kButtonFeel);
  EXPECT_TRUE(builder().allWobbins[kPip]->selected);
}

TEST_F(CustomPanelTest, APickerOpensScrolledToTheSlotsChoice) {
  Start();
  // Chosen directly, without a tap. Entry 40 is in row 10, and 10 * 220 - 405 = 1795 would pass
  // the end of the list, so the picker stops at 1480.
  builder().ChooseWobbin(10, 40);
  OpenPanel();
  OpenSlot(10);
  // 46 characters make 12 rows; row 10 is near the end, so the last four rows show.
  EXPECT_FLOAT_EQ(builder().virtualizedGrid->content->anchoredPosition().y, 8 * 220 - 280);
  EXPECT_TRUE(builder().allWobbins[40]->selected);
  EXPECT_TRUE(CellOf(40)->FindDescendant("Selected")->activeSelf());
  Tap("SelectMenuDone");
  Seconds(0.2f);
  builder().ChooseWobbin(3, 13);
  OpenSlot(3);
  // Entry 13 is in row 3, far enough from both ends to get its plain position: 660 - 405 = 255.
  EXPECT_FLOAT_EQ(builder().virtualizedGrid->content->anchoredPosition().y, 3 * 220 - 405);
  Tap("SelectMenuDone");
  Seconds(0.2f);
  OpenSlot(5);
  EXPECT_FLOAT_EQ(builder().virtualizedGrid->content->anchoredPosition().y, 3 * 220 - 405) << "no choice: left where it was";
}

TEST_F(CustomPanelTest, TheCustomModeWithoutASetLeadsToThePanelAndWithOneIsPickedAndClosesIt) {
  // The field starts in the custom mode and builds the few sizes chosen.
  runtime.prefs().SetInt("isCustomKey", 1);
  Start();
  // Already true here, with no slot filled, so the flag alone does not mean that a set is
  // complete.
  EXPECT_TRUE(builder().allMenuComplete);
  Tap("ModesButton");
  Seconds(0.3f);
  Tap("ModeButton" + std::to_string(kCustomMode));
  Seconds(0.3f);
  EXPECT_TRUE(Shown(UIPanels::Custom));
  // The button must not select the custom mode while there is no set to play.
  EXPECT_NE(ModesManager::Instance->modes, kCustomMode);
  EXPECT_FALSE(ShownInScene("CustomPlayButton")) << "nothing to play yet";

  // One character in all the slots is enough to make a complete set.
  for (int slot = 0; slot < kFruitTypeCount; ++slot) builder().ChooseWobbin(slot, kPip);
  // Cleared so that finding it true again below proves that picking the mode built the set.
  builder().allMenuComplete = false;
  // Picked while the panel is open: the set is built and the panel gives way to the menu.
  std::string error;
  // Invoked by name because the panel is open and the mode buttons are not in reach.
  ASSERT_TRUE(Actions().Invoke("ModesManager.SelectMode", {std::to_string(kCustomMode)}, error)) << error;
  Seconds(0.3f);
  EXPECT_TRUE(builder().allMenuComplete);
  EXPECT_FALSE(builder().customModeOpened);
  EXPECT_TRUE(Shown(UIPanels::MainMenu));
  EXPECT_EQ(ModesManager::Instance->modes, kCustomMode);

  // Leaves the custom mode first; otherwise the last check would hold even if the button did
  // nothing.
  ASSERT_TRUE(Actions().Invoke("ModesManager.SelectMode", {"0"}, error)) << error;
  Tap("ModesButton");
  Seconds(0.3f);
  Tap("ModeButton" + std::to_string(kCustomMode));
  Seconds(0.3f);
  EXPECT_FALSE(Shown(UIPanels::Custom));
  EXPECT_EQ(ModesManager::Instance->modes, kCustomMode) << "with a set the button picks the mode";
}

}  // namespace
}  // namespace game

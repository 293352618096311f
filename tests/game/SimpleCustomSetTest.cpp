// The simple set builder: each slot's own characters, bought with coins only, chosen per
// character under the full builder's keys; its picker recreates its cells on every opening.
#include "game/custom/BuildYourOwnManager1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CollectablesManager.h"
#include "game/field/Fruit.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/scenes/CustomScene.h"
#include "game/scenes/ShellAssets.h"
#include "tests/game/PressFeel.h"
#include "tests/game/ScratchPrefs.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

// Twelve of these frames make the 0.2 seconds that the leaving test below gives the panel to
// close.
constexpr float kFrame = 1.0f / 60.0f;

// Two slots: the first holds a free character and one of 80 coins, the second a free one.
class SimpleCustomSetTest : public ::testing::Test {
 protected:
  // Only prepares templates and registers the scene; nothing in the scene exists until Load(). A
  // test can therefore write prefs first and have the builder start from them.
  SimpleCustomSetTest() {
    engine::Log::SetConsoleEnabled(false);
    runtime.SetPrefs(scratchPrefs.Open());
    // Templates and pictures grow together, so one index names the same character in both: 0 is
    // Pip, 1 is Dot, 2 is Bubbles.
    for (const char* name : {"Pip", "Dot", "Bubbles"}) {
      auto piece = engine::MakeTemplate(name);
      piece->AddComponent<Fruit>();
      templates.push_back(std::move(piece));
      pictures.push_back(std::make_shared<engine::Sprite>(name, nullptr));
    }
    cell_ = engine::MakeTemplate("Cell");
    cell_->AddComponent<engine::RectTransform>();
    cell_->AddComponent<engine::Image>();
    cell_->AddComponent<engine::Button>();
    // The builder's cells are copies of this template, and Marked(), ShowsPrice() and the picture
    // checks find these children by name, so a renamed part breaks them all.
    for (const char* part : {"Selected", "Image", "Price"}) {
      engine::GameObject* child = cell_->CreateChild(part);
      child->AddComponent<engine::RectTransform>();
      if (std::string(part) == "Price") child->AddComponent<engine::Text>();
      else child->AddComponent<engine::Image>();
    }
    // Runs on loading, not here. Until then wallet and builder are null, and the raw pointers
    // handed over below refer to objects the fixture owns.
    runtime.scenes().Register(1, "SimpleSet", [this](engine::Scene& s) {
      wallet = s.CreateObject("CollectablesManager")->AddComponent<CollectablesManager>();
      builder = s.CreateObject("BuildYourOwnManager1")->AddComponent<BuildYourOwnManager1>();
      engine::GameObject* grid = s.CreateObject("Grid");
      builder->scrollArea = grid->AddComponent<engine::RectTransform>();
      // With four columns, a slot of two entries fills a single row, so the first test expects
      // this size to be unchanged after the picker opens.
      builder->scrollArea->SetSizeDelta(engine::Vec2(800, 220));
      builder->gridButtonsSelectMenu = grid->AddComponent<engine::GridLayoutGroup>();
      builder->gridButtonsSelectMenu->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
      builder->gridButtonsSelectMenu->constraintCount = 4;
      builder->selectMenuButtonPrefab = cell_.get();
      builder->selectMenu = s.CreateObject("SelectMenu");
      builder->customModeMenu = s.CreateObject("CustomModeMenu");
      builder->playModeButton = s.CreateObject("PlayModeButton")->AddComponent<engine::Button>();
      // Index i picks from the fixture's lists, not the position within a slot. The template is
      // passed as a raw pointer and stays owned by the fixture.
      auto entry = [this](size_t i, int price) {
        BuildYourOwnManager1::WobbinsData data;
        data.image = pictures[i];
        data.prefap = templates[i].get();
        data.price = price;
        return data;
      };
      for (int slot = 0; slot < 2; ++slot) {
        BuildYourOwnManager1::BuildMenu menu;
        menu.button = s.CreateObject("Slot" + std::to_string(slot))->AddComponent<engine::Button>();
        menu.button->gameObject()->CreateChild("Image")->AddComponent<engine::Image>();
        // Strip images and build menus are added in the same pass, so progressionImages[slot]
        // always belongs to buildMenus[slot].
        builder->progressionImages.push_back(s.CreateObject("Strip" + std::to_string(slot))->AddComponent<engine::Image>());
        builder->buildMenus.push_back(std::move(menu));
      }
      // Stored keys use the slot and the position inside its list, not the template index:
      // template 2 is the first entry of slot 1, so its keys begin with Wobbin_1_0.
      builder->buildMenus[0].menuList = {entry(0, 0), entry(1, 80)};
      builder->buildMenus[1].menuList = {entry(2, 0)};
    });
  }
  // The scene has to go first. Members are destroyed in reverse order, so the cell, pictures and
  // templates would vanish before the runtime whose scene objects still point to them.
  ~SimpleCustomSetTest() override {
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  void Load() {
    runtime.scenes().LoadScene(1);
    runtime.RunFrame(kFrame);
  }
  // A missing key reads as -1, so a test that expects 0 also proves that the key was written.
  int Int(const std::string& key) { return runtime.prefs().GetInt(key, -1); }
  // Looks the cell up afresh on each call; a pointer kept from an earlier opening would refer to a
  // cell that has since been replaced.
  engine::GameObject* Cell(int i) { return builder->gridButtonsSelectMenu->gameObject()->child(i); }
  bool Marked(int cell) { return Cell(cell)->FindDescendant("Selected")->activeSelf(); }
  bool ShowsPrice(int cell) { return Cell(cell)->FindDescendant("Price")->activeSelf(); }
  // Opens slot `slot`'s picker and taps its cell `cell`.
  void Choose(int slot, int cell) {
    // Fires the listeners directly, without going through touch input. The frame in between lets
    // the picker swap the previous slot's cells for the new ones, so Cell() finds the right one.
    builder->buildMenus[static_cast<size_t>(slot)].button->onClick.Invoke();
    runtime.RunFrame(kFrame);
    Cell(cell)->GetComponent<engine::Button>()->onClick.Invoke();
  }
  // Returns the component on the template itself, so comparing with it checks identity: a copy of
  // the same character would not be equal.
  const Fruit* FruitOf(size_t i) { return templates[i]->GetComponent<Fruit>(); }

  // Declared first: it outlives the runtime's open store.
  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  std::vector<std::unique_ptr<engine::GameObject>> templates;
  std::vector<std::shared_ptr<engine::Sprite>> pictures;
  CollectablesManager* wallet = nullptr;
  BuildYourOwnManager1* builder = nullptr;

 private:
  std::unique_ptr<engine::GameObject> cell_;
};

TEST_F(SimpleCustomSetTest, APickerShowsItsSlotsOwnEntriesAndMarksTheFreeOnesUnlocked) {
  Load();
  builder->ToggleSelectMenu(0);
  runtime.RunFrame(kFrame);
  ASSERT_EQ(builder->gridButtonsSelectMenu->gameObject()->childCount(), 2);
  EXPECT_FALSE(ShowsPrice(0));
  EXPECT_TRUE(ShowsPrice(1));
  EXPECT_EQ(Cell(1)->FindDescendant("Price")->GetComponent<engine::Text>()->text, "80");
  EXPECT_EQ(Cell(0)->FindDescendant("Image")->GetComponent<engine::Image>()->sprite, pictures[0]);
  EXPECT_TRUE(builder->buildMenus[0].menuList[0].isUnlocked);
  // Two entries in four columns need one row.
  EXPECT_EQ(builder->rowCount, 1);
  EXPECT_EQ(builder->scrollArea->sizeDelta(), engine::Vec2(800, 220));
  EXPECT_TRUE(builder->selectMenu->activeSelf());

  // Opening another slot recreates the cells.
  builder->ToggleSelectMenu(1);
  // The count is taken after a frame has passed. Had the two old cells been kept beside the new
  // one, it would be 3.
  runtime.RunFrame(kFrame);
  EXPECT_EQ(builder->gridButtonsSelectMenu->gameObject()->childCount(), 1);

  // The free entries seen so far are stored as unlocked at the next save.
  Cell(0)->GetComponent<engine::Button>()->onClick.Invoke();
  // One tap in slot 1 saves the flags of both slots: slot 0's free entry is stored as unlocked
  // though nobody chose it, and its priced one as an explicit 0.
  EXPECT_EQ(Int("Wobbin_0_0_Unlocked"), 1);
  EXPECT_EQ(Int("Wobbin_1_0_Unlocked"), 1);
  EXPECT_EQ(Int("Wobbin_0_1_Unlocked"), 0);
}

TEST_F(SimpleCustomSetTest, ALockedEntryIsBoughtOnlyWithEnoughCoins) {
  // Written before Load() so that the wallet starts with 50, which is 30 short of the price of 80.
  runtime.prefs().SetInt("Coins", 50);
  Load();
  // Makes a choice that the refused purchase could wrongly undo. The picker stays on slot 0
  // afterwards, so the taps below need no second opening.
  Choose(0, 0);
  engine::LogCapture log;
  Cell(1)->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(log.Contains("Locked and not enough coins to unlock"));
  EXPECT_EQ(wallet->ReturnCoins(), 50);
  EXPECT_TRUE(Marked(0)) << "the earlier choice stands";
  EXPECT_FALSE(Marked(1));
  EXPECT_EQ(Int("Wobbin_0_1_Selected"), 0);

  // 50 and 150 make 200, and the price of 80 leaves the 120 expected below.
  wallet->AddCoins(150);
  Cell(1)->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(wallet->ReturnCoins(), 120);
  // A single tap buys and selects: the price disappears, the mark moves over from the free entry,
  // and both changes are stored at once.
  EXPECT_FALSE(ShowsPrice(1));
  EXPECT_FALSE(Marked(0));
  EXPECT_TRUE(Marked(1));
  EXPECT_EQ(Int("Wobbin_0_0_Selected"), 0);
  EXPECT_EQ(Int("Wobbin_0_1_Selected"), 1);
  EXPECT_EQ(Int("Wobbin_0_1_Unlocked"), 1);
  EXPECT_EQ(builder->progressionImages[0]->sprite, pictures[1]);
}

TEST_F(SimpleCustomSetTest, TheLastSlotChosenBuildsTheSetOfTheTemplatesThemselves) {
  Load();
  // With nothing stored, the play button must start hidden, or the check after the last choice
  // would prove nothing.
  EXPECT_FALSE(builder->playModeButton->gameObject()->activeSelf());
  Choose(0, 0);
  EXPECT_FALSE(builder->isComplete);
  Choose(1, 0);
  EXPECT_TRUE(builder->isComplete);
  // The set follows slot order and holds pointers to the templates' own Fruit components, so it is
  // valid only as long as the templates are.
  EXPECT_EQ(builder->selectedWobbinsPrefabs, (std::vector<const Fruit*>{FruitOf(0), FruitOf(2)}));
  EXPECT_TRUE(builder->playModeButton->gameObject()->activeSelf());
  EXPECT_EQ(builder->buildMenus[1].button->gameObject()->FindDescendant("Image")->GetComponent<engine::Image>()->sprite,
            pictures[2]);
}

TEST_F(SimpleCustomSetTest, StoredDataWithTwoChoicesInASlotLoadsTheLaterOne) {
  // Slot 0 has both entries flagged as selected, and slot 1 has its only one.
  for (const char* key : {"Wobbin_0_0_Selected", "Wobbin_0_1_Selected", "Wobbin_0_1_Unlocked", "Wobbin_1_0_Selected"})
    runtime.prefs().SetInt(key, 1);
  Load();
  EXPECT_EQ(builder->buildMenus[0].wobbinPrefabs, FruitOf(1));
  EXPECT_EQ(builder->progressionImages[0]->sprite, pictures[1]);
  // Loading alone completes the set, as both slots have a stored choice; no picker was opened.
  EXPECT_TRUE(builder->playModeButton->gameObject()->activeSelf());
}

TEST_F(SimpleCustomSetTest, LeavingThePanelWithACompleteSetInTheCustomModePlays) {
  runtime.prefs().SetInt("isCustomKey", 1);
  Load();
  int plays = 0;
  builder->playModeButton->onClick.AddListener([&] { ++plays; });
  // The first attempt has to leave the panel closed, because canvasCustomModeMenu is still unset.
  // The second succeeds once the group is attached.
  builder->EnterCustomMode();
  EXPECT_FALSE(builder->customModeOpened) << "the panel has no canvas group";
  builder->canvasCustomModeMenu = builder->customModeMenu->AddComponent<engine::CanvasGroup>();
  builder->EnterCustomMode();
  EXPECT_TRUE(builder->customModeMenu->activeSelf());
  Choose(0, 0);
  Choose(1, 0);
  // Leaving with both slots filled presses the play button on the player's behalf, so the listener
  // counts exactly one play.
  builder->ExitCustomMenu();
  EXPECT_EQ(plays, 1);
  // The panel is checked only after 12 frames, 0.2 seconds, because closing it takes time.
  for (int i = 0; i < 12; ++i) runtime.RunFrame(kFrame);
  EXPECT_FALSE(builder->customModeMenu->activeSelf());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The game scene when the content chooses the simple builder.
class SimpleBuilderSceneTest : public ShellTest {
 protected:
  SimpleBuilderSceneTest() : ShellTest(SimpleShell()) {}
  // Copies the usual shell content, changes just the builder choice and keeps the same art. The
  // static local builds it once, and later tests share it.
  static std::shared_ptr<const ShellAssets> SimpleShell() {
    static auto shell = [] {
      ShellContent content = Shell()->content;
      content.customSetBuilder = CustomSetBuilder::Simple;
      return std::make_shared<const ShellAssets>(content, Assets()->art);
    }();
    return shell;
  }
  // Dereferences the instance unchecked, so call it only after LoadGameScene() has created the
  // simple builder.
  BuildYourOwnManager1& builder() { return *BuildYourOwnManager1::Instance; }
  engine::GameObject* Cell(int i) { return builder().gridButtonsSelectMenu->gameObject()->child(i); }
};

TEST_F(SimpleBuilderSceneTest, MySetOpensTheSimplePanelWhereASlotsOwnCharacterIsBoughtAndChosen) {
  LoadGameScene();
  Seconds(0.5f);
  ASSERT_NE(BuildYourOwnManager1::Instance, nullptr);
  EXPECT_EQ(BuildYourOwnManager::Instance, nullptr) << "never both builders in one scene";
  ASSERT_EQ(builder().buildMenus.size(), Custom()->content.slots.size());

  Tap("CustomButton");
  Seconds(0.2f);
  EXPECT_TRUE(builder().customModeMenu->activeSelf());
  Tap("SimpleSlot0");
  Seconds(0.2f);
  ASSERT_TRUE(builder().selectMenu->activeSelf());
  const CustomSlotContent& slot = Custom()->content.slots[0];
  ASSERT_EQ(builder().gridButtonsSelectMenu->gameObject()->childCount(), static_cast<int>(slot.characters.size()));
  // The character must cost something; with a price of 0 the coin check below would pass without
  // any purchase.
  ASSERT_GT(slot.characters[1].price, 0);
  int coins = CollectablesManager::Instance->ReturnCoins();
  Tap(Cell(1));
  EXPECT_EQ(CollectablesManager::Instance->ReturnCoins(), coins - slot.characters[1].price);
  EXPECT_EQ(runtime.prefs().GetInt("Wobbin_0_1_Selected", -1), 1);
  // The builder holds the shared template's own component, not a copy made for the scene.
  EXPECT_EQ(builder().buildMenus[0].wobbinPrefabs, Custom()->templates[0][1]->GetComponent<Fruit>());

  Tap("SimpleSelectDone");
  Seconds(0.2f);
  EXPECT_FALSE(builder().selectMenu->activeSelf());
  Tap("SimpleCustomBackButton");
  Seconds(0.2f);
  EXPECT_FALSE(builder().customModeMenu->activeSelf());
}

TEST_F(SimpleBuilderSceneTest, ASlotAndAPickersCellFeelLikeEveryOtherButtonUnderTheFingerAndStillDoTheirWork) {
  // The recorder is installed before the scene loads, so the presses below are heard by it.
  engine::RecordingMixer& mixer = engine::Audio::UseRecordingMixer();
  LoadGameScene();
  Seconds(0.5f);
  Tap("CustomButton");
  Seconds(0.2f);
  engine::GameObject* slot = Find("SimpleSlot0");
  // FeelPress performs a real press as well as measuring it, which is why the picker is open
  // afterwards without a separate Tap.
  EXPECT_EQ(FeelPress(runtime, mixer, *slot), kButtonFeel);
  Seconds(0.2f);
  ASSERT_TRUE(builder().selectMenu->activeSelf());
  // A free character is needed here, so the press selects it whatever the wallet holds.
  ASSERT_EQ(Custom()->content.slots[0].characters[0].price, 0);
  EXPECT_EQ(FeelPress(runtime, mixer, *Cell(0)), kButtonFeel);
  EXPECT_EQ(runtime.prefs().GetInt("Wobbin_0_0_Selected", -1), 1);
}

}  // namespace
}  // namespace game

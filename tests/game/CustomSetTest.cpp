/*
 * Checks the picker that gives each size slot a character: which choices survive in the prefs, how
 * the copies are scaled, and when the finished set is built. A test seeds prefs, calls Load to
 * create a scene with a builder and run one frame, then drives ChooseWobbin and compares the
 * builder's lists with the stored keys. The prefs belong to the fixture's runtime rather than to a
 * scene, so unloading and loading again shows what a later start reads. Characters carry one
 * running index across the slots: with two per slot, place j of slot s is 2 * s + j.
 */
#include "game/custom/BuildYourOwnManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "game/field/Fruit.h"
#include "game/scenes/Actions.h"
#include "tests/game/ScratchPrefs.h"

namespace game {
namespace {

using Builder = BuildYourOwnManager;

// A builder whose thirteen slots hold two characters each, every character's template made for
// its slot's size, with a part ("Body") whose scale shows how far the copy grew.
class CustomSetTest : public ::testing::Test {
 protected:
  CustomSetTest() {
    engine::Log::SetConsoleEnabled(false);
    runtime.SetPrefs(scratchPrefs.Open());
  }
  ~CustomSetTest() override {
    // Members are destroyed in reverse order, so templates_ would go before the runtime. Unloading
    // here removes the scene while the templates its menu entries point at still exist.
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  Builder::WobbinPtr Character(const std::string& name, FruitType madeFor) {
    auto root = engine::MakeTemplate(name);
    root->CreateChild("Body")->transform().SetLocalScale(engine::Vec3(1.0f));
    root->AddComponent<Fruit>()->fruitType = madeFor;
    auto entry = std::make_shared<Builder::WobbinsData>();
    // The entry holds a plain pointer. The template is owned by templates_ from the push_back
    // below, and moving the unique_ptr leaves the object's address unchanged.
    entry->prefap = root.get();
    entry->brainRotSound = std::make_shared<engine::AudioClip>(name, std::vector<float>(10, 0.0f), 22050);
    templates_.push_back(std::move(root));
    return entry;
  }

  // Loads a scene with the builder (and whatever `configure` adds) and runs its first frame.
  void Load(const std::function<void(Builder&)>& configure = {}) {
    // The scene callback keeps its own copy of configure, so it does not depend on the argument's
    // lifetime.
    runtime.scenes().Register(0, "Custom", [this, configure](engine::Scene& s) {
      engine::GameObject* parent = s.CreateObject("CustomParent");
      parent->SetActive(false);
      builder = s.CreateObject("BuildYourOwnManager")->AddComponent<Builder>();
      builder->customParent = parent;
      for (int slot = 0; slot < kFruitTypeCount; ++slot) {
        Builder::BuildMenu menu;
        for (int j = 0; j < 2; ++j)
          menu.menuList.push_back(Character("c" + std::to_string(slot) + "_" + std::to_string(j), static_cast<FruitType>(slot)));
        builder->buildMenus.push_back(std::move(menu));
      }
      // Runs once the thirteen menus exist and before the first frame, so a test can index the
      // menus and alter them.
      if (configure) configure(*builder);
    });
    runtime.scenes().LoadScene(0);
    runtime.RunFrame(1.0f / 60);
  }

  // No test stores -99, which tells a missing key apart from -1, the stored value of a slot
  // without a choice.
  int Int(const std::string& key, int absent = -99) { return runtime.prefs().GetInt(key, absent); }
  // Finds the catalogue entry whose template is the object chosen for the slot. Null means that
  // the slot has no choice or that no entry matches it.
  const Builder::WobbinsData* ChoiceOf(int slot) {
    const Fruit* chosen = builder->buildMenus[static_cast<size_t>(slot)].wobbinPrefabs;
    for (const auto& e : builder->allWobbinsStable)
      if (chosen && e->prefap == chosen->gameObject()) return e.get();
    return nullptr;
  }
  // Reads the "Body" child of the built copy, so the slot must already have one.
  float BodyScale(int slot) {
    return builder->selectedWobbinsPrefabs[static_cast<size_t>(slot)]->gameObject()->child(0)->transform().localScale().x;
  }
  // Gives each slot a character of its own size: entryOfSlot 0 takes the first of the pair, 1 the
  // second.
  void ChooseAll(int entryOfSlot = 0) {
    for (int slot = 0; slot < kFruitTypeCount; ++slot) builder->ChooseWobbin(slot, 2 * slot + entryOfSlot);
  }

  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  Builder* builder = nullptr;

  // Grows with each Load, so the templates of an earlier scene live on until the fixture is
  // destroyed.
  std::vector<std::unique_ptr<engine::GameObject>> templates_;
};

TEST_F(CustomSetTest, TheFirstStartForgetsTheStoredChoicesOnceAndKeepsUnlocksAndAdCounts) {
  engine::PrefsStore& prefs = runtime.prefs();
  prefs.SetInt("SelectedWobbinIndex_0", 3);
  prefs.SetInt("Wobbin_1_1_Selected", 1);
  prefs.SetInt("Wobbin_1_1_Unlocked", 1);
  prefs.SetInt("Wobbin_1_1_AdViewed", 2);
  Load();
  // The key marks the erase as done, which is why the second start below keeps what it finds.
  EXPECT_EQ(Int("EraseDataKey"), 1);
  EXPECT_FALSE(prefs.HasKey("SelectedWobbinIndex_0"));
  EXPECT_FALSE(prefs.HasKey("Wobbin_1_1_Selected"));
  EXPECT_EQ(ChoiceOf(0), nullptr);
  EXPECT_EQ(ChoiceOf(1), nullptr);
  const Builder::WobbinsData& kept = *builder->buildMenus[1].menuList[1];
  EXPECT_TRUE(kept.isUnlocked);
  EXPECT_EQ(kept.adViewed, 2);

  // Later starts leave the choices alone.
  runtime.scenes().UnloadAll();
  prefs.SetInt("SelectedWobbinIndex_0", 3);
  Load();
  // Index 3 is the second character of slot 1 (2 * 1 + 1), yet slot 0 holds it: a slot may take a
  // character made for another size.
  EXPECT_EQ(ChoiceOf(0), builder->allWobbinsStable[3].get());
}

TEST_F(CustomSetTest, AChoiceOfTheEarlierSchemeIsTakenFromItsOldKeyAndStoredByIndexAtTheNextSave) {
  // With the marker already set, the start does not wipe the seeded choice. Other tests that seed
  // choices need it too.
  runtime.prefs().SetInt("EraseDataKey", 1);
  runtime.prefs().SetInt("Wobbin_2_1_Selected", 1);
  Load();
  // The old key names slot 2, place 1, which is index 2 * 2 + 1 = 5.
  EXPECT_EQ(ChoiceOf(2), builder->allWobbinsStable[5].get());
  builder->SaveWobbinsData();
  EXPECT_EQ(Int("Wobbin_2_1_Selected"), 0);
  EXPECT_EQ(Int("SelectedWobbinIndex_2"), 5);
  EXPECT_EQ(Int("SelectedWobbinIndex_3"), -1) << "a slot without a choice";
}

TEST_F(CustomSetTest, AChoiceOutsideTheCatalogueIsIgnored) {
  runtime.prefs().SetInt("EraseDataKey", 1);
  // Thirteen slots of two make 26 characters, so 26 is the first index past the end and 25 the
  // last good one.
  runtime.prefs().SetInt("SelectedWobbinIndex_4", 26);
  runtime.prefs().SetInt("SelectedWobbinIndex_5", -7);
  runtime.prefs().SetInt("SelectedWobbinIndex_6", 25);
  Load();
  EXPECT_EQ(ChoiceOf(4), nullptr);
  EXPECT_EQ(ChoiceOf(5), nullptr);
  EXPECT_EQ(ChoiceOf(6), builder->allWobbinsStable[25].get()) << "the last character";

  engine::LogCapture log;
  builder->ChooseWobbin(13, 0);
  builder->ChooseWobbin(0, 26);
  builder->ChooseWobbin(-1, 0);
  EXPECT_TRUE(log.Contains("there is no custom slot 13 (the slots are 0 to 12)"));
  EXPECT_TRUE(log.Contains("there is no custom character 26 (the characters are 0 to 25)"));
  EXPECT_EQ(ChoiceOf(0), nullptr);
  EXPECT_EQ(Int("SelectedWobbinIndex_0", -99), -99) << "nothing was stored";
}

TEST_F(CustomSetTest, EachCopyGrowsByTheTwelfthRootOfFourPerSizeStepBetweenItsTemplateAndItsSlot) {
  Load();
  // The copies are read below, so every slot gets a choice first; the cases then change single
  // slots of a complete set.
  ChooseAll();
  const struct {
    int slot;
    int entry;  // its template is made for size entry / 2
    float scale;
  } cases[] = {
      {9, 6, 2.0f}, {0, 6, 0.707107f}, {12, 0, 4.0f}, {1, 24, 0.280616f}, {3, 6, 1.0f}, {4, 6, 1.122462f},
  };
  for (const auto& c : cases) builder->ChooseWobbin(c.slot, c.entry);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_NEAR(BodyScale(c.slot), c.scale, 1e-5f);
    EXPECT_EQ(builder->selectedWobbinsPrefabs[static_cast<size_t>(c.slot)]->fruitType, static_cast<FruitType>(c.slot));
    EXPECT_EQ(builder->selectedWobbinsPrefabs[static_cast<size_t>(c.slot)]->transform()->localScale(), engine::Vec3(1.0f))
        << "the root keeps its scale";
  }
  EXPECT_NE(builder->selectedWobbinsPrefabs[9], builder->selectedWobbinsPrefabs[0]) << "one character, two copies";
}

TEST_F(CustomSetTest, TheSetIsBuiltOnceEverySlotHasAChoiceAndHoldsCopiesOutOfPlayAndTheVoices) {
  Load();
  // Stops one short, leaving slot 12 empty, so the script call below is what completes the set.
  for (int slot = 0; slot + 1 < kFruitTypeCount; ++slot) builder->ChooseWobbin(slot, 2 * slot + 1);
  EXPECT_FALSE(builder->CheckAllMenusHaveSelection());
  EXPECT_FALSE(builder->allMenuComplete);
  EXPECT_FALSE(builder->HasCompleteSet());
  // A script chooses the way the picker does.
  std::string error;
  ASSERT_TRUE(Actions().Invoke("BuildYourOwnManager.ChooseWobbin", {"12", "25"}, error)) << error;
  EXPECT_TRUE(builder->isComplete);
  ASSERT_TRUE(builder->HasCompleteSet());
  for (int slot = 0; slot < kFruitTypeCount; ++slot) {
    SCOPED_TRACE(slot);
    Fruit* copy = builder->selectedWobbinsPrefabs[static_cast<size_t>(slot)];
    EXPECT_EQ(copy->gameObject()->parent(), builder->customParent);
    EXPECT_FALSE(copy->gameObject()->activeInHierarchy());
    EXPECT_EQ(builder->customSounds[static_cast<size_t>(slot)], builder->allWobbinsStable[static_cast<size_t>(2 * slot + 1)]->brainRotSound);
    EXPECT_EQ(Int("SelectedWobbinIndex_" + std::to_string(slot)), 2 * slot + 1);
  }

  // Stored, the set is built again in the next scene.
  runtime.scenes().UnloadAll();
  Load();
  builder->AllMenusComplete();
  EXPECT_TRUE(builder->HasCompleteSet());
  // The frame between the rebuilds lets replaced copies leave the parent before its children are
  // counted.
  runtime.RunFrame(1.0f / 60);
  builder->AllMenusComplete();
  runtime.RunFrame(1.0f / 60);
  EXPECT_EQ(builder->customParent->childCount(), kFruitTypeCount) << "a rebuild replaces the copies";
}

TEST_F(CustomSetTest, InTheJapaneseVariantASlotStoresItsUnlocksByPlacesInItsReplacementList) {
  runtime.prefs().SetInt("JapanOn", 1);
  runtime.prefs().SetInt("Wobbin_4_2_Unlocked", 1);
  Builder::WobbinPtr replacement;
  Load([&](Builder& b) {
    // jp counts from one: 2 selects buildMenusJp[1].
    b.buildMenus[4].jp = 2;
    b.buildMenusJp.resize(2);
    for (int j = 0; j < 3; ++j) b.buildMenusJp[1].menuList.push_back(Character("jp" + std::to_string(j), FruitType::Cinci));
    replacement = b.buildMenusJp[1].menuList[2];
  });
  ASSERT_EQ(builder->buildMenus[4].menuList.size(), 3u);
  EXPECT_TRUE(replacement->isUnlocked);
  // Slot 4 swaps its two characters for three, so the catalogue holds 26 - 2 + 3 = 27.
  EXPECT_EQ(builder->allWobbinsStable.size(), 27u);
}

}  // namespace
}  // namespace game

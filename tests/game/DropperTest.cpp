// The dropper as the player drives it: pointer input, clamping, release, the next piece.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/field/FruitManagerUI.h"
#include "game/field/Hand.h"
#include "tests/game/GameSceneFixture.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// Turns world positions into pointer input and counts what the field announces through its static
// events, so a test can compare the player's gestures with the drops and previews they cause.
class DropperTest : public GameSceneTest {
 protected:
  DropperTest() {
    drops_ = FruitManager::onDrop.Subscribe([this] { ++drops; });
    nexts_ = FruitManager::onNext.Subscribe([this](int n) { onNext.push_back(n); });
    previews_ = FruitManager::onNextFruitIndexSet.Subscribe([this] { ++previews; });
  }

  // Projects a point at the dropper's own height through the main camera, so a scene must be
  // loaded before any pointer helper is used.
  Vec2 Screen(float worldX) {
    return Vec2(engine::Camera::main()->WorldToScreenPoint(Vec3(worldX, field().transform()->position().y, 0)));
  }
  // The frame after the pointer event lets the field handle the press before the test sends a move
  // or a lift.
  void Press(float worldX) {
    runtime.input().PointerDown(Screen(worldX));
    Frames(1);
  }
  void MoveTo(float worldX, int frames) {
    runtime.input().PointerMove(Screen(worldX));
    Frames(frames);
  }
  void Lift() {
    // Lifts where the pointer already is, so the release adds no sideways movement of its own.
    runtime.input().PointerUp(runtime.input().pointerPosition());
    Frames(1);
  }
  void Tap() {
    // Pressing at the dropper's own x means that a tap asks for no movement.
    Press(field().transform()->position().x);
    Lift();
  }
  float DropperX() { return field().transform()->position().x; }

  int drops = 0;
  int previews = 0;
  std::vector<int> onNext;

 private:
  // Declared after the counters their callbacks write to, so they are destroyed first.
  engine::Subscription drops_, nexts_, previews_;
};

TEST_F(DropperTest, TheDropperFollowsTheFingerButNeverLeavesTheContainer) {
  Load();
  Play();
  // With a reach of 3 and a piece 1 wide, the centre may go to 3 - 0.5 = 2.5 on either side. Both
  // values are fixed here so that the limit does not depend on which piece is held.
  field().spatiu = 3;
  field().sizeOfFruit = {1, 1};
  Press(0);
  // Taking the maximum over all frames catches a brief overshoot that the final position would
  // hide.
  float furthest = 0;
  runtime.input().PointerMove(Screen(40));
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    furthest = std::max(furthest, DropperX());
  }
  EXPECT_NEAR(furthest, 2.5f, 1e-3f);
  EXPECT_LE(furthest, 2.5f);
  MoveTo(-40, 90);
  EXPECT_NEAR(DropperX(), -2.5f, 1e-3f);
  // The held piece hangs under the dropper.
  EXPECT_NEAR(field().currentFruit.Get()->transform()->position().x, DropperX(), 0.05f);
}

TEST_F(DropperTest, APressAloneDoesNotMoveTheDropperAndATapDropsTheHeldPieceWhereItIs) {
  Load();
  Play();
  Fruit* held = field().currentFruit.Get();
  Press(2);
  EXPECT_FLOAT_EQ(DropperX(), 0);
  Lift();
  EXPECT_EQ(drops, 1);
  EXPECT_TRUE(held->dinamic);
  EXPECT_TRUE(held->canBeMerged) << "a dropped piece may merge at once";
  // The flag is text: "y" while the piece hangs in the dropper, "n" once it is released.
  EXPECT_EQ(held->inthecloud, "n");
  EXPECT_NEAR(held->transform()->position().x, 0, 1e-4f);
}

TEST_F(DropperTest, TheDropperIsEmptyAndLockedUntilTheNextPieceIsPlacedAfterTheSpawnDelay) {
  Load();
  Play();
  // The guide line appears a little after the piece, so a few frames must pass before it can be
  // expected.
  Frames(4);
  ASSERT_TRUE(field().fruitSpawnLine->activeSelf());
  Fruit* first = field().currentFruit.Get();
  Tap();
  EXPECT_FALSE(field().canControl);
  EXPECT_FALSE(field().fruitSpawnLine->activeSelf());
  float delay = field().spawnDelay;
  // The second tap lands halfway through the delay, when the dropper is empty. The later wait
  // covers the other half and a small margin.
  Seconds(delay * 0.5f);
  Tap();
  EXPECT_EQ(drops, 1) << "no second release before the next piece";
  // The field goes on pointing at the dropped piece until the next one is placed, so a non-null
  // currentFruit does not mean that a piece is held; canControl tells that.
  EXPECT_EQ(field().currentFruit.Get(), first);
  Seconds(delay * 0.5f + 0.05f);
  EXPECT_NE(field().currentFruit.Get(), first);
  EXPECT_TRUE(field().canControl);
  EXPECT_EQ(field().currentFruit.Get()->inthecloud, "y");
  Frames(4);
  EXPECT_TRUE(field().fruitSpawnLine->activeSelf()) << "the guide line shows 0.05 s after the piece";
}

TEST_F(DropperTest, ThePreviewShowsThePieceAfterTheHeldOneAndIsRedrawnAtTheDrop) {
  Load();
  Play();
  auto* ui = field().GetComponent<FruitManagerUI>();
  for (int round = 0; round < 4; ++round) {
    // Read before the tap, because the drop moves the preview on to the following piece. After the
    // delay the held piece must carry this name.
    std::string previewed = field().GetNextFruitName();
    EXPECT_EQ(ui->nextFruitImage->sprite, field().GetNextFruitSprite());
    int before = previews;
    Tap();
    EXPECT_EQ(previews, before + 1) << "a new preview at the moment of the drop";
    Seconds(field().spawnDelay + 0.05f);
    EXPECT_EQ(field().currentFruit.Get()->gameObject()->name, previewed);
  }
}

TEST_F(DropperTest, OnlyThreeDModesAnnounceTheNextPieceAndTheHandPointsAtIt) {
  Load(2, true);
  Play();
  auto* hand = engine::FindObjectOfType<Hand>();
  for (int i = 0; i < 8; ++i) {
    Tap();
    ASSERT_FALSE(onNext.empty());
    // The announced number counts from one and is also the suffix of the hand's animation state,
    // so 3 gives "Back3".
    EXPECT_GE(onNext.back(), 1);
    EXPECT_LE(onNext.back(), 4) << "mode 2 drops four sizes";
    EXPECT_EQ(hand->animator->currentStateName(), "Back" + std::to_string(onNext.back()));
    Seconds(field().spawnDelay + 0.05f);
  }
  // Calls the hand directly, since the field does not announce such numbers here; each of them
  // ends in "Back4".
  for (int outside : {0, 6, -3}) {
    hand->NextInt(outside);
    Frames(1);
    EXPECT_EQ(hand->animator->currentStateName(), "Back4");
  }

  // The events are static, so the subscription outlives the scene change. Clearing the list leaves
  // only what the second scene announces.
  onNext.clear();
  Load(7, false);
  Play();
  Tap();
  Seconds(1);
  EXPECT_TRUE(onNext.empty());
}

TEST_F(DropperTest, EveryDropOpensTheHook) {
  Load();
  Play();
  // Starts after Play, so messages from loading the scene are not counted.
  engine::LogCapture log;
  Tap();
  EXPECT_EQ(log.Count("drop"), 1);
}

TEST_F(DropperTest, AFingerLiftedAfterTheMatchEndedDropsNothing) {
  Load();
  Play();
  Fruit* held = field().currentFruit.Get();
  Press(0);
  MoveTo(1, 5);
  // The match ends between the drag and the lift. The release is then tried both through the
  // pointer and by a direct callback, and neither may drop the piece.
  GameManager::instance->SetGameoverState();
  Lift();
  field().MouseUpCallback();
  EXPECT_EQ(drops, 0);
  EXPECT_FALSE(held->dinamic);
  EXPECT_FALSE(field().canControl);
}

TEST_F(DropperTest, AModeChangeRecentresTheDropperAndPlacesANewPieceAtOnce) {
  Load();
  Play();
  Press(0);
  MoveTo(2, 30);
  // Makes sure that the dropper really left the centre, or the recentring check would pass without
  // proving anything.
  ASSERT_GT(DropperX(), 1);
  field().ChangeMode(3, false, false);
  // The height depends on the second argument of ChangeMode: 2.55 when it is false, 3 when it is
  // true, as the last check shows.
  EXPECT_EQ(Vec2(field().transform()->position()), Vec2(0, 2.55f));
  EXPECT_EQ(FruitManager::cloudxPos, Vec2(0, 2.55f));
  // One frame is enough for the new piece; a mode change does not wait for the spawn delay.
  Frames(1);
  // rfind with position 0 matches only at the start of the name, so this is a prefix test.
  EXPECT_EQ(field().currentFruit.Get()->gameObject()->name.rfind("candy_", 0), 0u);
  field().ChangeMode(2, true, false);
  EXPECT_EQ(Vec2(field().transform()->position()), Vec2(0, 3));
}

TEST_F(DropperTest, TheGuideRayEndsOnWhatLiesBelowOrAThousandUnitsDown) {
  Load();
  Play();
  Frames(4);
  auto* line = field().fruitSpawnLine->GetComponent<engine::LineRenderer>();
  EXPECT_EQ(line->GetPosition(0), field().transform()->position());
  EXPECT_NEAR(line->GetPosition(1).y, FloorY(), 1e-3f) << "the held piece lets the ray through";
  // Without the container nothing lies below the dropper, so the line ends at its full length of
  // 1000.
  engine::FindObject("Container")->SetActive(false);
  Frames(1);
  EXPECT_NEAR(line->GetPosition(1).y, field().transform()->position().y - 1000, 1e-2f);
}

TEST_F(DropperTest, TheHeldPieceCountsAmongTheActivePieces) {
  Load();
  std::vector<Fruit*> active;
  field().GetAllActiveFruits(active);
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0], field().currentFruit.Get());
}

// ---- which pieces a scene plays with ----

TEST_F(DropperTest, AMissingModeKeySelectsModeSeven) {
  // Loads the scene directly rather than through the fixture's Load, so that no mode is chosen
  // beforehand.
  runtime.scenes().LoadScene(kGameSceneIndex);
  Frames(2);
  EXPECT_EQ(field().currentModeIndex, 7);
  EXPECT_EQ(field().fruitPrefabs.size(), 13u);
}

TEST_F(DropperTest, TheJapaneseVariantReplacesOnlyTheSetsThatHaveOne) {
  runtime.prefs().SetInt("JapanOn", 1);
  Load(0);
  EXPECT_EQ(field().fruitPrefabs[0]->gameObject()->name, "sakura_Unu");
  // Mode 1 has no alternative set and keeps its own pieces although the variant is on.
  field().ChangeMode(1, false, false);
  EXPECT_EQ(field().fruitPrefabs[0]->gameObject()->name, "ocean_Unu");
  field().ChangeMode(9, true, false);
  EXPECT_EQ(field().fruitPrefabs[0]->gameObject()->name, "yokai_Unu") << "mode 9 has the second alternative";
}

TEST_F(DropperTest, TheCustomModeDropsTheFirstFiveSizesOfTheBuiltSet) {
  runtime.prefs().SetInt("isCustomKey", 1);
  Load(15, false, 0);
  // A set of candy pieces, every slot taking the candy piece of its own size.
  BuildYourOwnManager& builder = *BuildYourOwnManager::Instance;
  builder.customParent = runtime.scenes().activeScene()->CreateObject("CustomParent");
  builder.customParent->SetActive(false);
  for (Fruit* candy : Assets().pieces.Set("candy")) {
    auto entry = std::make_shared<BuildYourOwnManager::WobbinsData>();
    entry->prefap = candy->gameObject();
    BuildYourOwnManager::BuildMenu slot;
    slot.menuList = {entry};
    builder.buildMenus.push_back(slot);
  }
  // Without this marker the builder's first start would erase the choices stored on the next line.
  runtime.prefs().SetInt("EraseDataKey", 1);
  // Each menu has a single entry here, so the running index equals the slot number.
  for (int slot = 0; slot < kFruitTypeCount; ++slot) runtime.prefs().SetInt("SelectedWobbinIndex_" + std::to_string(slot), slot);
  // The menus and choices must be in place before these frames, in which the builder completes its
  // set and the field takes it over.
  Frames(2);
  ASSERT_TRUE(builder.HasCompleteSet());
  ASSERT_EQ(field().spawnableFruits.size(), 5u);
  // The field must hold the builder's own copies, not the candy templates, hence the pointer
  // comparison.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(field().spawnableFruits[i], builder.selectedWobbinsPrefabs[i]);
  ASSERT_EQ(field().fruitPrefabs.size(), 13u);
  EXPECT_EQ(field().fruitPrefabs[12]->fruitType, FruitType::Treispe);
}

TEST_F(DropperTest, ASetRebuiltDuringAMatchIsTakenByTheFieldAndItsOldPiecesMergeIntoTheNewOnes) {
  runtime.prefs().SetInt("isCustomKey", 1);
  Load(15, false, 0);
  // Every slot may take a candy piece or a space piece; the set starts all candy.
  BuildYourOwnManager& builder = *BuildYourOwnManager::Instance;
  builder.customParent = runtime.scenes().activeScene()->CreateObject("CustomParent");
  builder.customParent->SetActive(false);
  const auto& candy = Assets().pieces.Set("candy");
  const auto& space = Assets().pieces.Set("space");
  for (size_t i = 0; i < candy.size(); ++i) {
    BuildYourOwnManager::BuildMenu slot;
    for (Fruit* f : {candy[i], space[i]}) {
      auto entry = std::make_shared<BuildYourOwnManager::WobbinsData>();
      entry->prefap = f->gameObject();
      slot.menuList.push_back(entry);
    }
    builder.buildMenus.push_back(slot);
  }
  runtime.prefs().SetInt("EraseDataKey", 1);
  // The menus list candy first and space second, so 2 * slot is the candy piece of that size and 2
  // * slot + 1 the space piece.
  for (int slot = 0; slot < kFruitTypeCount; ++slot) runtime.prefs().SetInt("SelectedWobbinIndex_" + std::to_string(slot), 2 * slot);
  Frames(2);
  ASSERT_TRUE(builder.HasCompleteSet());
  Play();
  // Kept only to compare addresses. The object is gone after the rebuild, so it must not be
  // dereferenced then.
  Fruit* old = builder.selectedWobbinsPrefabs[1];
  float r = RadiusOf(FruitType::Doi);
  // Placed before the rebuild, so it is a piece of the old set and stays on the floor while the
  // set changes.
  Place(FruitType::Doi, {-1.5f, FloorY() + r});

  // Size 2 becomes a space piece while the match goes on: the old copies go at the frame's end.
  builder.ChooseWobbin(2, 5);
  Frames(2);
  // A single changed slot replaces all the copies, so a field that kept its old list would hold
  // pointers to destroyed pieces.
  for (size_t i = 0; i < kFruitTypeCount; ++i) EXPECT_EQ(field().fruitPrefabs[i], builder.selectedWobbinsPrefabs[i]);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(field().spawnableFruits[i], builder.selectedWobbinsPrefabs[i]);
  EXPECT_NE(builder.selectedWobbinsPrefabs[1], old);

  // A piece of the old set meets one of the new: they merge into the new set's size 2.
  Place(FruitType::Doi, {-1.5f + 0.05f, FloorY() + 3 * r + 0.05f});
  ASSERT_TRUE(FramesUntil([&] { return !merges.empty(); }, 3));
  EXPECT_EQ(merges[0].type, FruitType::Trei);
  int spacePieces = 0;
  std::vector<Fruit*> active;
  // The old set's piece of this size was candy, so the "space" prefix proves that the merge result
  // came from the new set.
  for (Fruit* piece : field().GetAllActiveFruits(active))
    if (piece->fruitType == FruitType::Trei && piece->gameObject()->name.rfind("space", 0) == 0) ++spacePieces;
  EXPECT_EQ(spacePieces, 1);
}

TEST_F(DropperTest, ACustomModeWithoutACompleteSetPlaysTheModesOwnPieces) {
  runtime.prefs().SetInt("isCustomKey", 1);
  engine::LogCapture log;
  // No menus are filled, so the builder cannot complete a set and the field must fall back.
  Load(15);
  EXPECT_EQ(field().fruitPrefabs.size(), 13u);
  EXPECT_TRUE(std::none_of(field().fruitPrefabs.begin(), field().fruitPrefabs.end(), [](Fruit* f) { return f == nullptr; }));
  EXPECT_EQ(field().fruitPrefabs[0]->gameObject()->name, "wobbins_Unu");
  EXPECT_NE(field().currentFruit.Get(), nullptr);
  EXPECT_TRUE(log.Contains("the custom set is not complete; mode 15 plays its own pieces"));
}

TEST_F(DropperTest, AStoredModeOutsideTheListFallsBackToTheFirstMode) {
  engine::LogCapture log;
  Load(99);
  // A stored mode that is out of range gives mode 0, unlike a missing key, which gives mode 7.
  EXPECT_EQ(field().currentModeIndex, 0);
  EXPECT_NE(field().currentFruit.Get(), nullptr);
  EXPECT_TRUE(log.Contains("stored mode 99 is not in the mode list; playing mode 0"));
}

}  // namespace
}  // namespace game

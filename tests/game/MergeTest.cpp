// Merges through the real scene and physics: pieces put into the container touch, report, merge.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ModesManager.h"
#include "game/field/MergePushEffect.h"
#include "tests/game/GameSceneFixture.h"

namespace game {
namespace {

using engine::Vec2;

// A contact with both poses copied at the moment it was announced. The merge that follows
// deactivates the two pieces, and physics may have moved them by the time a test looks.
struct Report {
  Fruit* sender;
  Fruit* other;
  Vec2 senderAt, otherAt;
  engine::Quat senderTurn, otherTurn;
};

// Adds contact reports and merge rotations to the `merges` the base fixture records. Nothing here
// clears the two lists, so their first entry is the first event since the test began.
class MergeTest : public GameSceneTest {
 protected:
  MergeTest() {
    reports_ = Fruit::onCollisionWithFruit.Subscribe([this](Fruit* a, Fruit* b) {
      reports.push_back({a, b, Vec2(a->transform()->position()), Vec2(b->transform()->position()),
                         a->transform()->rotation(), b->transform()->rotation()});
    });
    turns_ = MergeManager::onMergeProcessedRotation.Subscribe(
        [this](FruitType, Vec2, engine::Quat q) { rotations.push_back(q); });
  }

  // Two pieces of a size, one resting on the floor and one just above it.
  std::pair<Fruit*, Fruit*> Stack(FruitType type, float x = 0) {
    // With r = 0.5 the low centre is 0.5 above the floor and the high one 1.55, so the centres are
    // a little over 1.05 apart where touching needs 1. The pair starts separated, and the fall
    // makes the contact. The 0.1 sideways keeps the two from standing exactly one over the other.
    float r = RadiusOf(type);
    Fruit* low = Place(type, {x, FloorY() + r});
    Fruit* high = Place(type, {x + 0.1f, FloorY() + 3 * r + 0.05f});
    return {low, high};
  }
  std::vector<Fruit*> Active(FruitType type) {
    std::vector<Fruit*> active, out;
    // `dinamic` is checked as well as the size, because the active pieces can include the
    // dropper's own. The vector passed in is the buffer the call fills; the matches go into `out`.
    for (Fruit* f : field().GetAllActiveFruits(active))
      if (f->fruitType == type && f->dinamic) out.push_back(f);
    return out;
  }

  std::vector<Report> reports;
  std::vector<engine::Quat> rotations;

 private:
  // Declared after the lists their handlers fill, so they are destroyed before them.
  engine::Subscription reports_;
  engine::Subscription turns_;
};

TEST_F(MergeTest, TwoEqualPiecesMergeOnceAtTheirMidpointIntoTheNextSizeWithTheHalfwayRotation) {
  Load(3);
  Play();
  auto [low, high] = Stack(FruitType::Trei);
  // The turn makes the halfway rotation differ from both pieces' own. With two upright pieces, a
  // merge that simply took over one of the rotations would pass as well.
  high->transform()->SetRotation(engine::EulerDegrees(0, 0, 50));
  ASSERT_TRUE(FramesUntil([&] { return !merges.empty(); }, 3));
  // Leaves time for a wrong second merge of the same pair to show up in the count, and for the new
  // piece to become mergeable, which is checked at the end.
  Seconds(1);

  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0].type, FruitType::Patru);
  // The expected midpoint and rotation come from the first report, not from where the pieces were
  // placed: the upper one has fallen since.
  const Report& first = reports.front();
  Vec2 midpoint = (first.senderAt + first.otherAt) * 0.5f;
  EXPECT_NEAR(merges[0].point.x, midpoint.x, 1e-4f);
  EXPECT_NEAR(merges[0].point.y, midpoint.y, 1e-4f);
  engine::Quat halfway = glm::slerp(first.senderTurn, first.otherTurn, 0.5f);
  // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
  // -1 and only its size counts.
  EXPECT_NEAR(std::abs(glm::dot(rotations[0], halfway)), 1.0f, 1e-4f);

  EXPECT_FALSE(low->gameObject()->activeSelf());
  EXPECT_FALSE(high->gameObject()->activeSelf());
  auto born = Active(FruitType::Patru);
  ASSERT_EQ(born.size(), 1u);
  // Mode 3 keeps the rotation of pieces up to the ninth template.
  EXPECT_GT(std::abs(engine::ToEulerDegrees(born[0]->transform()->rotation()).z - 0.0f), 0.0f);
  EXPECT_TRUE(born[0]->canBeMerged);
}

TEST_F(MergeTest, ThreeTouchingEqualPiecesGiveOneMergeAndTheThirdStaysAsItIs) {
  Load(7);
  Play();
  float r = RadiusOf(FruitType::Doi);
  // Neighbours stand 2r - 0.02 apart, so they overlap by 0.02 and the middle piece touches both
  // others. It may be used up by one of the two contacts only, which leaves one Doi and one new
  // Trei.
  for (float x : {-2 * r + 0.02f, 0.0f, 2 * r - 0.02f}) Place(FruitType::Doi, {x, FloorY() + r});
  Seconds(1.5f);

  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0].type, FruitType::Trei);
  EXPECT_EQ(Active(FruitType::Doi).size(), 1u);
  EXPECT_EQ(Active(FruitType::Trei).size(), 1u);
}

TEST_F(MergeTest, AtMostOneContactMergePerFrame) {
  Load(7);
  Play();
  // Four separate touching pairs, all reported in the same physics step.
  for (float x : {-1.8f, -0.6f, 0.6f, 1.8f}) Stack(FruitType::Unu, x);
  Seconds(2);
  // At least four, not exactly four: the pieces born from the four pairs may meet and merge in
  // turn.
  ASSERT_GE(merges.size(), 4u);
  // Merges are recorded in the order they happen, so comparing each with the one before it is
  // enough to find two in the same frame.
  for (size_t i = 1; i < merges.size(); ++i) EXPECT_NE(merges[i].frame, merges[i - 1].frame);
}

TEST_F(MergeTest, APieceBornFromAMergeBecomesMergeableATenthOfASecondLater) {
  Load(7);
  Play();
  Stack(FruitType::Doi);
  ASSERT_TRUE(FramesUntil([&] { return !merges.empty(); }, 3));
  Fruit* born = Active(FruitType::Trei).at(0);
  EXPECT_FALSE(born->canBeMerged);
  // The waits bracket the delay instead of hitting it: not yet mergeable after four frames,
  // mergeable after eight.
  Frames(4);
  EXPECT_FALSE(born->canBeMerged);
  Frames(4);
  EXPECT_TRUE(born->canBeMerged);
}

TEST_F(MergeTest, MergedPiecesGoBackToThePoolAndAreHandedOutAgainInPoolOrderAsNewPieces) {
  Load(7);
  Play();
  auto [low, high] = Stack(FruitType::Trei);
  // A Ref and a raw pointer differ once a piece is reused: the address stays the same, but the Ref
  // turns null when the pool hands the piece out again. Code that remembers a piece over time
  // needs the Ref to notice this.
  engine::Ref<Fruit> lowBefore = low;
  ASSERT_TRUE(FramesUntil([&] { return !merges.empty(); }, 3));
  EXPECT_EQ(lowBefore.Get(), low) << "resting in its pool, still the piece it was";
  Fruit* t = TemplateOf(FruitType::Trei);
  // The pool is asked by template. The lower piece comes out first, then the upper; the third
  // request must give neither, since both are already out.
  EXPECT_EQ(field().GetFruitFromPool(t, {0, 0}), low);
  EXPECT_EQ(lowBefore.Get(), nullptr) << "handed out again, it is another piece";
  EXPECT_EQ(field().GetFruitFromPool(t, {0, 0}), high);
  Fruit* fresh = field().GetFruitFromPool(t, {0, 0});
  EXPECT_NE(fresh, low);
  EXPECT_NE(fresh, high);
}

TEST_F(MergeTest, RewardsFlyToTheWalletUnlessSwitchedOff) {
  struct Case {
    bool noReward, noRewardPuzzle;
    int coins, puzzles;
  };
  // A pair of Zece pays 20 puzzles and 10 coins. Each switch stops its own currency and leaves the
  // other alone, as the second and third cases show.
  for (Case c : {Case{false, false, 10, 20}, Case{true, false, 0, 20}, Case{false, true, 10, 0}}) {
    SCOPED_TRACE(testing::Message() << "noReward " << c.noReward << " noRewardPuzzle " << c.noRewardPuzzle);
    Load(3);
    Play();
    if (c.noReward) merger().NoMoreReward();
    if (c.noRewardPuzzle) merger().NoMoreRewardPuzzle();
    auto& wallet = *CollectablesManager::Instance;
    // Read after each load and compared as differences, so what an earlier case paid does not
    // matter.
    int coins = wallet.coins, puzzles = wallet.puzzles;
    merges.clear();
    Stack(FruitType::Zece);
    ASSERT_TRUE(FramesUntil([&] { return !merges.empty(); }, 3));
    // The coin lands about a second after the merge, the puzzle points a tenth later.
    Seconds(0.9f);
    // Still the old balance 0.9 seconds after the merge: the coins are credited when the icon
    // arrives, not when the pieces merge.
    EXPECT_EQ(wallet.coins, coins);
    Seconds(0.5f);
    EXPECT_EQ(wallet.coins, coins + c.coins);
    EXPECT_EQ(wallet.puzzles, puzzles + c.puzzles);
    // The store holds the new total, not the amount gained.
    EXPECT_EQ(runtime.prefs().GetInt("Coins"), coins + c.coins);
  }
}

TEST_F(MergeTest, ARewardIconFliesOnABowToItsCounterAndPaysWhenItHasFaded) {
  Load(3);
  Play();
  auto& wallet = *CollectablesManager::Instance;
  int coins = wallet.coins, puzzles = wallet.puzzles;
  engine::Canvas& canvas = *merger().canvas;
  auto icons = [&] {
    std::vector<engine::RectTransform*> out;
    for (int i = 0; i < canvas.gameObject()->childCount(); ++i) {
      engine::GameObject* child = canvas.gameObject()->child(i);
      if ((child->name == "CoinIcon" || child->name == "PuzzleIcon") && child->activeSelf())
        out.push_back(child->GetComponent<engine::RectTransform>());
    }
    return out;
  };
  // The fourth-last value, -100 or 100 below, is the sideways bow: the curve's control point is
  // the midpoint of the path moved by that much in x and by 50 in y, so the two icons bend to
  // opposite sides.
  merger().SpawnCoin({0, -2}, 7, -100, merger().uiCoinPrefab, merger().uiTarget);
  merger().SpawnCoin({0, -2}, 9, 100, merger().uiPuzzlePrefab, merger().uiPuzzleTarget);
  auto flying = icons();
  ASSERT_EQ(flying.size(), 2u);
  // Both icons leave from the same world point, so one start serves both curves. The coin was
  // spawned first and is therefore the earlier child, index 0.
  Vec2 start = flying[0]->anchoredPosition();
  Vec2 coinEnd(canvas.transform()->InverseTransformPoint(merger().uiTarget->transform()->position()));
  Vec2 puzzleEnd(canvas.transform()->InverseTransformPoint(merger().uiPuzzleTarget->transform()->position()));
  Seconds(0.4f);
  // Halfway through an InOutQuad flight the curve parameter is one half.
  Vec2 coinMid = 0.25f * start + 0.5f * ((start + coinEnd) * 0.5f + Vec2(-100, 50)) + 0.25f * coinEnd;
  // A quadratic curve at one half weighs start, control and end by 1/4, 1/2 and 1/4. From (0, 0)
  // to (200, 400) with a bow of 100 the control point is (200, 250) and the middle (150, 225).
  Vec2 puzzleMid = 0.25f * start + 0.5f * ((start + puzzleEnd) * 0.5f + Vec2(100, 50)) + 0.25f * puzzleEnd;
  // The tolerance leaves room for the frame nearest the halfway moment, when an InOutQuad flight
  // is at its fastest.
  EXPECT_NEAR(glm::distance(flying[0]->anchoredPosition(), coinMid), 0, 8);
  EXPECT_NEAR(glm::distance(flying[1]->anchoredPosition(), puzzleMid), 0, 8);
  // At 0.85 seconds the icon has reached its counter but has not paid; at 1.05 it has faded, is
  // inactive and has paid.
  Seconds(0.45f);
  EXPECT_NEAR(glm::distance(flying[0]->anchoredPosition(), coinEnd), 0, 0.5f);
  EXPECT_EQ(wallet.coins, coins);
  Seconds(0.2f);
  EXPECT_TRUE(icons().empty());
  EXPECT_EQ(wallet.coins, coins + 7);
  // `coinsCurrent` holds the 7 just paid, without the balance the wallet began with.
  EXPECT_EQ(wallet.coinsCurrent, 7);
  EXPECT_EQ(wallet.puzzles, puzzles + 9);
}

TEST_F(MergeTest, AnIconFlownAgainIsTheOneThatLandedAndFliesAsItsFirstNewCopyDid) {
  Load(3);
  Play();
  engine::GameObject& canvas = *merger().canvas->gameObject();
  struct Look {
    Vec2 at;
    engine::Vec3 scale;
    engine::Quat turn;
    engine::Color colour;
    bool active;
    bool drawnLast;
  };
  // The icon a flight starts (drawn above everything on the canvas), and how it looks every tenth
  // of a second until it has landed.
  auto fly = [&](engine::GameObject*& icon) {
    merger().SpawnCoin({0, -2}, 7, -100, merger().uiCoinPrefab, merger().uiTarget);
    // A flight puts its icon last among the canvas's children, new or reused, which is how the
    // test finds it.
    icon = canvas.child(canvas.childCount() - 1);
    std::vector<Look> looks;
    // An ASSERT cannot be used in a lambda that returns a value, so a wrong child is reported and
    // an empty list returned; the callers stop on that.
    if (icon->name != "CoinIcon") {
      ADD_FAILURE() << "drawn last: " << icon->name;
      return looks;
    }
    // Twelve looks, from the start to 1.1 seconds, so the last one is taken after the icon has
    // landed and been switched off.
    for (int tenth = 0; tenth <= 11; ++tenth) {
      EXPECT_EQ(icon->parent(), &canvas);
      looks.push_back({icon->GetComponent<engine::RectTransform>()->anchoredPosition(), icon->transform().localScale(),
                       icon->transform().localRotation(), icon->GetComponent<engine::Image>()->color,
                       icon->activeSelf(), icon->transform().GetSiblingIndex() == canvas.childCount() - 1});
      Seconds(0.1f);
    }
    return looks;
  };
  engine::GameObject* first = nullptr;
  std::vector<Look> fresh = fly(first);
  ASSERT_FALSE(fresh.empty());
  ASSERT_FALSE(fresh.back().active);
  // While it waits, it is moved, turned, tinted and animated, and more is put on the canvas.
  first->transform().SetParent(&canvas.child(0)->transform(), false);
  first->transform().SetLocalScale(engine::Vec3(3.0f));
  first->transform().SetLocalRotation(engine::EulerDegrees({0, 0, 40}));
  first->GetComponent<engine::Image>()->color = engine::Color(1, 0, 0, 0.5f);
  // Ten seconds outlast the whole second flight. If this tween kept running into it, the recorded
  // scales would differ from the first flight's.
  engine::DOScale(first->transform(), 5.0f, 10.0f);
  // Takes the last place on the canvas, so the reused icon has to be moved to the end again to be
  // drawn on top.
  canvas.CreateChild("Later");
  Seconds(0.2f);

  engine::GameObject* again = nullptr;
  std::vector<Look> reused = fly(again);
  EXPECT_EQ(again, first);
  ASSERT_EQ(reused.size(), fresh.size());
  for (size_t i = 0; i < fresh.size(); ++i) {
    SCOPED_TRACE(i);
    // Exact comparison is meant: both flights have the same arguments and are sampled at the same
    // offsets, so a difference is something left over from the first use.
    EXPECT_EQ(reused[i].at, fresh[i].at);
    EXPECT_EQ(reused[i].scale, fresh[i].scale);
    EXPECT_EQ(reused[i].turn, fresh[i].turn);
    EXPECT_EQ(reused[i].colour, fresh[i].colour);
    EXPECT_EQ(reused[i].active, fresh[i].active);
    EXPECT_EQ(reused[i].drawnLast, fresh[i].drawnLast);
  }
}

TEST_F(MergeTest, AnIconHiddenOnItsWayIsStillFlyingAndPays) {
  Load(3);
  Play();
  auto& wallet = *CollectablesManager::Instance;
  int coins = wallet.coins;
  engine::GameObject& canvas = *merger().canvas->gameObject();
  merger().SpawnCoin({0, -2}, 7, -100, merger().uiCoinPrefab, merger().uiTarget);
  engine::GameObject* hidden = canvas.child(canvas.childCount() - 1);
  Seconds(0.3f);
  // A landed icon is inactive too, so inactivity alone cannot mean that an icon is free. Were this
  // one taken for the second flight, its 7 coins could be lost.
  hidden->SetActive(false);
  merger().SpawnCoin({0, -2}, 9, -100, merger().uiCoinPrefab, merger().uiTarget);
  EXPECT_NE(canvas.child(canvas.childCount() - 1), hidden);
  Seconds(1.2f);
  EXPECT_EQ(wallet.coins, coins + 7 + 9);
}

TEST_F(MergeTest, TheEleventhSizeEndsTheShortLineAndGrowsOnInTheLongOne) {
  struct Case {
    int mode;
    FruitType born;
  };
  for (Case c : {Case{3, FruitType::Unu}, Case{8, FruitType::Doispe}}) {
    SCOPED_TRACE(c.mode);
    Load(c.mode);
    ModesManager::Instance->modesData[static_cast<size_t>(c.mode)].selectedModeProgressionPassed =
        std::make_shared<engine::Sprite>("passed", std::make_shared<engine::Texture>("passed", 1, 1));
    Play();
    merges.clear();
    Stack(FruitType::Unspe);
    ASSERT_TRUE(FramesUntil([&] { return !merges.empty(); }, 3));
    EXPECT_EQ(merges[0].type, c.born);
    EXPECT_TRUE(ModesManager::Instance->modesData[static_cast<size_t>(c.mode)].isPassed);
    EXPECT_EQ(runtime.prefs().GetInt("ModesPassed" + std::to_string(c.mode)), 1);
    Fruit* born = nullptr;
    std::vector<Fruit*> active;
    for (Fruit* f : field().GetAllActiveFruits(active))
      if (f->fruitType == c.born && f->dinamic) born = f;
    ASSERT_NE(born, nullptr);
    // Checked before another frame runs, because physics would soon carry the piece away from the
    // merge point.
    EXPECT_NEAR(born->transform()->position().x, merges[0].point.x, 1e-4f);
    // Big pieces are born upright.
    if (c.mode == 8) {
      // A unit quaternion whose w is 1 or -1 has no turn at all.
      EXPECT_NEAR(std::abs(born->transform()->rotation().w), 1.0f, 1e-5f);
    }
  }
}

TEST_F(MergeTest, TheLargestSizeMergesIntoNothingAndPaysNothing) {
  Load(8);
  Play();
  auto& wallet = *CollectablesManager::Instance;
  int coins = wallet.coins, puzzles = wallet.puzzles;
  Stack(FruitType::Treispe);
  ASSERT_TRUE(FramesUntil([&] { return !merges.empty(); }, 3));
  // The pair is still announced, with Unu as the type, so a listener cannot take the announced
  // type as a sign that something was earned.
  EXPECT_EQ(merges[0].type, FruitType::Unu);
  // Longer than an icon needs to fly and pay, so an unchanged balance means that none was sent.
  Seconds(2);
  EXPECT_EQ(wallet.coins, coins);
  EXPECT_EQ(wallet.puzzles, puzzles);
}

TEST_F(MergeTest, AMergeWithoutATemplateForItsSizeIsAnnouncedButPlacesNothing) {
  Load(7);
  Play();
  // The merge rules still name Patru while the field has no template to make one from, which
  // separates the announcement from the placing.
  std::erase(field().fruitPrefabs, TemplateOf(FruitType::Patru));
  // The dropper's own piece may be of that size already.
  auto placed = [&] {
    std::vector<Fruit*> fruits;
    field().GetAllActiveFruits(fruits);
    return std::count_if(fruits.begin(), fruits.end(), [](Fruit* f) { return f->fruitType == FruitType::Patru; });
  };
  const auto before = placed();
  Stack(FruitType::Trei);
  ASSERT_TRUE(FramesUntil([&] { return !merges.empty(); }, 3));
  EXPECT_EQ(merges[0].type, FruitType::Patru);
  EXPECT_EQ(placed(), before);
}

TEST_F(MergeTest, ARevivePairMergesAtOnceAtTheSecondPieceAndContactsWaitAFifthOfASecond) {
  Load(7);
  Play();
  Fruit* a = Place(FruitType::Patru, {-1.5f, 0.5f});
  Fruit* b = Place(FruitType::Patru, {1.5f, -1.0f});
  // Copied before the merge, which takes the piece out of play.
  Vec2 second(b->transform()->position());
  auto [low, high] = Stack(FruitType::Unu);
  // The revive merges inside the call, so the count is checked without running a frame.
  merger().ReviveCallback(a, b);
  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0].type, FruitType::Cinci);
  // The midpoint of these two would be (0, -0.25); a revive uses the second piece's place, (1.5,
  // -1), instead.
  EXPECT_EQ(merges[0].point, second);
  Seconds(0.15f);
  EXPECT_EQ(merges.size(), 1u);
  EXPECT_TRUE(low->gameObject()->activeSelf());
  // The small pair was never moved or placed again: its contact merge was only held back, and goes
  // through once the wait is over.
  ASSERT_TRUE(FramesUntil([&] { return merges.size() == 2; }, 1));
}

TEST_F(MergeTest, TheRevivePassPairsEqualPiecesInPlayTwoByTwo) {
  Load(7);
  Play();
  // Spread out in the air and frozen by the loss before they meet.
  std::vector<Fruit*> small, large;
  // Columns 0.9 apart, with every other piece 1.3 higher, keep equal pieces from touching, so no
  // contact merge can mix with the revive's.
  for (int i = 0; i < 5; ++i) small.push_back(Place(FruitType::Trei, {-1.8f + 0.9f * i, -3.5f + (i % 2) * 1.3f}));
  for (int i = 0; i < 3; ++i) large.push_back(Place(FruitType::Sase, {-1.5f + 1.5f * i, 0.6f}));
  GameManager::instance->SetGameoverState();
  std::vector<Vec2> smallAt, largeAt;
  for (Fruit* f : small) smallAt.push_back(Vec2(f->transform()->position()));
  for (Fruit* f : large) largeAt.push_back(Vec2(f->transform()->position()));

  GameManager::instance->SetReviveStateOn();
  // Five small pieces give two pairs and three large ones give one, each with a piece left over.
  // The two new Patru are not paired again in the same pass.
  ASSERT_EQ(merges.size(), 3u);
  // Pairs follow the order of placing, small before large, and each merges at its second piece:
  // indices 1 and 3, then 1.
  EXPECT_EQ(merges[0].point, smallAt[1]);
  EXPECT_EQ(merges[1].point, smallAt[3]);
  EXPECT_EQ(merges[2].point, largeAt[1]);
  EXPECT_TRUE(small[4]->gameObject()->activeSelf());
  EXPECT_TRUE(large[2]->gameObject()->activeSelf());
}

TEST_F(MergeTest, ThePushSettingMapsOntoTheRangeAndPiecesNearAMergeAreDrivenAway) {
  Load(7);
  Play();
  auto* push = engine::FindObjectOfType<MergePushEffect>();
  push->minMaxPushMagnitude = {2, 10};
  // Half of the way from 2 to 10 is 2 + 0.5 * 8 = 6. A setting of 3 lies beyond the range and is
  // held at 10.
  push->PushMagnitudeChangedCallback(0.5f);
  EXPECT_FLOAT_EQ(push->pushMagnitude, 6);
  push->PushMagnitudeChangedCallback(3);
  EXPECT_FLOAT_EQ(push->pushMagnitude, 10);

  // With both ends equal, the magnitude is 40 whatever the setting.
  push->minMaxPushMagnitude = {40, 40};
  push->PushMagnitudeChangedCallback(0);
  Fruit* right = Place(FruitType::Unu, {0.8f, 0});
  Fruit* left = Place(FruitType::Unu, {-0.8f, 0});
  Fruit* far = Place(FruitType::Unu, {0.0f, -3});
  // Without gravity, a velocity can only come from the push, so the far piece can be expected to
  // stay at rest.
  for (Fruit* f : {right, left, far}) f->rb->SetUseGravity(false);
  Frames(1);
  push->MergeProcessedCallback(FruitType::Doi, {0, 0});
  Frames(1);
  EXPECT_GT(right->rb->velocity().x, 0.1f);
  EXPECT_LT(left->rb->velocity().x, -0.1f);
  EXPECT_NEAR(glm::length(far->rb->velocity()), 0.0f, 1e-4f);
}

TEST_F(MergeTest, AModeChangeDestroysEveryPieceAndTheQueueHandsOutNoDeadMergeEffect) {
  Load(7);
  Play();
  for (float x : {-1.5f, 0.0f, 1.5f}) Stack(FruitType::Doi, x);
  // Long enough for the effects to return to the queue, still hanging under their pieces.
  Seconds(2);
  ASSERT_GE(merges.size(), 2u);
  // Proves that the case under test has come about. With no effect hanging under a piece, the mode
  // change would leave the queue intact and the rest would show nothing.
  bool hangingUnderAPiece = std::any_of(field().particlePool.begin(), field().particlePool.end(), [&](auto& e) {
    return e.Get()->parent() != field().gameObject();
  });
  ASSERT_TRUE(hangingUnderAPiece);

  ModesManager::onModeChange.Raise();
  field().ChangeMode(3, false, false);
  Frames(2);

  auto liveObjects = [&] {
    std::vector<const engine::GameObject*> live;
    runtime.scenes().activeScene()->root().VisitTree(true, [&](const engine::GameObject& o) {
      live.push_back(&o);
      return true;
    });
    return live;
  };
  int fruitsLeft = 0;
  for (auto* o : liveObjects())
    if (o->GetComponent<Fruit>()) ++fruitsLeft;
  EXPECT_EQ(fruitsLeft, 1) << "only the new mode's held piece";
  for (auto& effect : field().particlePool) EXPECT_EQ(effect.Get(), nullptr) << "went with the piece it hung under";
  engine::GameObject* next = field().GetPooledParticle();
  auto live = liveObjects();
  // The object is looked up in the live tree because a raw pointer to a destroyed object would not
  // be null and would look just as good.
  EXPECT_NE(std::find(live.begin(), live.end(), next), live.end());

  // Three more pairs show that merging goes on after every queued effect has died.
  merges.clear();
  for (float x : {-1.5f, 0.0f, 1.5f}) Stack(FruitType::Doi, x);
  Seconds(2);
  EXPECT_GE(merges.size(), 3u);
}

}  // namespace
}  // namespace game

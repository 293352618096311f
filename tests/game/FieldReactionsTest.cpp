// How the field and the piece container take a loss, a revive and a running booster.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/field/FruitParent.h"
#include "tests/game/GameSceneFixture.h"

namespace game {
namespace {

// Each test starts from a running match. Load() has to come before Play(), because Play() goes
// through the GameManager that exists only once the scene is loaded.
class FieldReactionsTest : public GameSceneTest {
 protected:
  void SetUp() override {
    Load();
    Play();
  }
  bool LineShown() const { return FruitManager::Instance->fruitSpawnLine->activeSelf(); }
  FruitParent& container() { return *engine::FindObject("Fruits")->GetComponent<FruitParent>(); }
  GameManager& game() { return *GameManager::instance; }
};

TEST_F(FieldReactionsTest, AMatchLostWithTheDropperEmptyGetsItsPendingPieceAtTheRevive) {
  Fruit* dropped = field().currentFruit.Get();
  // The drop empties the dropper and the next piece comes only after a delay. Two frames are about
  // 0.03 s, so the loss falls into that gap and the replacement is known only as
  // fruitToInstantiate.
  field().MouseUpCallback();
  Frames(2);  // within the spawn delay: nothing in the dropper
  Fruit* pending = field().fruitToInstantiate;
  game().SetGameoverState();
  EXPECT_TRUE(field().gameOver);
  EXPECT_FALSE(field().canControl);
  EXPECT_FALSE(LineShown());
  Seconds(1);
  EXPECT_EQ(field().currentFruit.Get(), dropped) << "no piece came after the loss";

  game().SetReviveStateOn();
  Fruit* back = field().currentFruit.Get();
  ASSERT_NE(back, dropped);
  EXPECT_EQ(back->fruitType, pending->fruitType);
  EXPECT_NEAR(back->transform()->position().x, field().spawnPosition.x, 1e-4f);
  EXPECT_TRUE(field().canControl);
  // Line after 0.4 s, control for good after 0.4 + 0.65 s.
  Seconds(0.5f);
  EXPECT_TRUE(LineShown());
  Seconds(0.6f);
  EXPECT_TRUE(field().InputAccepted());
}

TEST_F(FieldReactionsTest, AMatchLostWithAPieceHeldKeepsThatPiece) {
  Fruit* held = field().currentFruit.Get();
  game().SetGameoverState();
  // With a piece in the dropper the loss leaves gameOver false, where the empty dropper of the
  // test above sets it. The revive then keeps the same object instead of bringing a new one.
  EXPECT_FALSE(field().gameOver);
  game().SetReviveStateOn();
  EXPECT_EQ(field().currentFruit.Get(), held);
  EXPECT_TRUE(held->gameObject()->activeSelf());
  EXPECT_FALSE(field().canControl);
  Seconds(1.1f);
  EXPECT_TRUE(field().InputAccepted());
}

TEST_F(FieldReactionsTest, TheContainerShuddersAtTheLossAndStaysWhereTheShudderLeftIt) {
  game().SetGameoverState();
  ASSERT_TRUE(container().shakeAnim.has_value());
  Seconds(0.2f);
  // The position is taken 0.2 s into the shudder. The exact comparison half a second after the
  // revive would fail if the shudder ran on or the container were moved back to its start.
  engine::Vec3 where = container().transform()->position();
  game().SetReviveStateOn();
  EXPECT_FALSE(container().shakeAnim.has_value());
  Seconds(0.5f);
  EXPECT_EQ(container().transform()->position(), where);
}

TEST_F(FieldReactionsTest, ABoosterLocksTheDropperUntilAFifthOfASecondAfterItsEnd) {
  Seconds(1);
  ASSERT_TRUE(field().InputAccepted());
  GameManager::onRewardedShakeHummer.Raise();
  EXPECT_FALSE(field().InputAccepted());
  EXPECT_FALSE(LineShown());
  GameManager::onShake.Raise();
  Seconds(1);
  // The three flags are joined by "or", so this passes only when all of them are down.
  EXPECT_FALSE(field().allowInput || field().canPlay || field().canControl);

  GameManager::onShakeOff.Raise();
  EXPECT_TRUE(field().allowInput && field().canPlay);
  EXPECT_FALSE(field().canControl);
  // This is 15 frames, just past the fifth of a second after which canControl follows the other
  // two flags.
  Seconds(0.25f);
  EXPECT_TRUE(field().InputAccepted());
  EXPECT_TRUE(LineShown());

  // A booster that ends after the match was lost gives no control back.
  GameManager::onHummer.Raise();
  game().SetGameoverState();
  GameManager::onHummerOff.Raise();
  Seconds(0.5f);
  EXPECT_FALSE(field().canControl);
}

}  // namespace
}  // namespace game

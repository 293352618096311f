// One piece's body, animations, eyes and contact rules.
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Runtime.h"
#include "game/field/Children.h"
#include "game/field/CollisionForwarder.h"
#include "tests/game/GameSceneFixture.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

class FruitTest : public GameSceneTest {
 protected:
  // A missing transform also counts as not shown, so an EXPECT_FALSE on it doesn't prove that the
  // eye object exists.
  bool Shown(engine::Transform* t) { return t && t->gameObject()->activeSelf(); }
  float Scale(Fruit* f) { return f->transform()->localScale().x; }
  // True only when the body is kinematic and no collider is enabled. A false result therefore says
  // that at least one of the two has been undone, not both.
  bool Frozen(Fruit* f) {
    bool collidersOff = true;
    for (auto* c : f->colliders) collidersOff = collidersOff && !c->enabled();
    return f->rb->isKinematic() && collidersOff;
  }
};

TEST_F(FruitTest, AtGameOverPiecesFreezeTheHeldOneShrinksAwayOnRealTimeAndTheEyesSwitch) {
  Load();
  Play();
  Seconds(0.5f);
  Fruit* held = field().currentFruit.Get();
  Fruit* falling = Place(FruitType::Doi, {1, 0});
  Frames(10);
  EXPECT_FALSE(Shown(falling->ochi)) << "flat pieces hide their lost-match eyes during play";
  // The clock is stopped before the loss, so the 15 frames that follow (0.25 s) can shrink the
  // held piece only if its animation ignores the time scale.
  engine::Time::SetTimeScale(0);
  GameManager::instance->SetGameoverState();
  Frames(15);
  EXPECT_TRUE(Frozen(falling));
  EXPECT_TRUE(Shown(falling->ochi));
  EXPECT_FLOAT_EQ(Scale(held), 0) << "the disappear animation runs while the clock stands still";
  // The clock must run again for the next check: with it stopped, the piece would stay in place
  // whether frozen or not.
  engine::Time::SetTimeScale(1);
  // The container's shudder has settled by then.
  Seconds(1);
  Vec3 stoppedAt = falling->transform()->position();
  Seconds(1);
  EXPECT_EQ(falling->transform()->position(), stoppedAt);
}

TEST_F(FruitTest, AReviveResumesThePiecesInPlayAndBringsTheHeldPieceBackAfterFourTenths) {
  Load();
  Play();
  Seconds(0.5f);
  Fruit* held = field().currentFruit.Get();
  Fruit* falling = Place(FruitType::Doi, {1, 0});
  Frames(5);
  GameManager::instance->SetGameoverState();
  Seconds(0.3f);
  GameManager::instance->SetReviveStateOn();
  EXPECT_FALSE(Frozen(falling));
  EXPECT_FALSE(Shown(falling->ochi));
  float y = falling->transform()->position().y;
  // The held piece is checked 0.3 s after the revive, before its 0.4 s wait is over, and again at
  // 0.8 s, when it must be back at full size.
  Seconds(0.3f);
  EXPECT_LT(falling->transform()->position().y, y) << "it falls again";
  EXPECT_FLOAT_EQ(Scale(held), 0);
  Seconds(0.5f);
  EXPECT_NEAR(Scale(held), 1, 1e-4f);
  EXPECT_EQ(held->inthecloud, "y");
}

TEST_F(FruitTest, WallsNeitherReportMergesNorCountAsTouched) {
  Load();
  Play();
  // The piece starts with its lower edge 0.3 above the floor and lands alone, so after 1.5 s it
  // has met only the container. The second piece falls at the same x onto it, and that contact
  // marks both.
  Fruit* first = Place(FruitType::Trei, {-1.5f, FloorY() + RadiusOf(FruitType::Trei) + 0.3f});
  Seconds(1.5f);
  EXPECT_FALSE(first->touched);
  Fruit* second = Place(FruitType::Doi, {-1.5f, 0});
  Seconds(1.5f);
  EXPECT_TRUE(first->touched);
  EXPECT_TRUE(second->touched);
}

TEST_F(FruitTest, APieceThatHasTouchedAnotherIsSlowedFromAboveThirteenToSix) {
  struct Case {
    bool touched;
    float speed, expected;
  };
  Load();
  Play();
  // The limit is exclusive: 14 drops to 6 while exactly 13 is left alone. The third case shows
  // that an untouched piece keeps even 14.
  for (Case c : {Case{true, 14, 6}, Case{true, 13, 13}, Case{false, 14, 14}}) {
    SCOPED_TRACE(testing::Message() << "touched " << c.touched << " speed " << c.speed);
    Fruit* piece = Place(FruitType::Unu, {0, 0});
    // Without gravity and drag nothing else changes the velocity during the one frame measured, so
    // any difference comes from the cap.
    piece->rb->SetUseGravity(false);
    piece->rb->SetDrag(0);
    Frames(1);
    piece->touched = c.touched;
    piece->rb->SetVelocity(Vec3(-c.speed, 0, 0));
    Frames(1);
    EXPECT_NEAR(piece->rb->velocity().x, -c.expected, 1e-3f) << "same direction";
    EXPECT_NEAR(piece->rb->velocity().y, 0, 1e-3f);
    // Takes the piece out of play, so that the next case can put its own at the same spot without
    // a contact.
    piece->Merge();
  }
}

TEST_F(FruitTest, AnAppearAnimationIsNotRestartedUntilTheHeldPieceHasShrunkAway) {
  Load();
  Play();
  Fruit* held = field().currentFruit.Get();
  Seconds(0.1f);
  float midway = Scale(held);
  ASSERT_GT(midway, 0);
  // The appear animation is still under way, so this call must leave the scale where it is instead
  // of sending it back to 0.
  held->StartAnim(0);
  EXPECT_FLOAT_EQ(Scale(held), midway);
  held->DissapearAnim();
  held->StartAnim(0);
  EXPECT_FLOAT_EQ(Scale(held), 0);
  // If the second StartAnim had been ignored like the first, the scale would still be 0 after this
  // wait.
  Seconds(0.4f);
  EXPECT_NEAR(Scale(held), 1, 1e-4f);
}

TEST_F(FruitTest, ThreeDPiecesBlinkAndSwapTheirEyesWhenTheMatchIsLost) {
  Load(2, true);
  Play();
  struct Case {
    const char* set;
    bool eyesInverse;
  };
  // The two sets use the eye objects the opposite way round. With eyesInverse false ochiDeschisi
  // is shown during play, with true it is ochi.
  for (Case c : {Case{"critters", false}, Case{"monsters", true}}) {
    SCOPED_TRACE(c.set);
    // The template is taken from the named set and not from the loaded mode, so both kinds of eyes
    // can be checked in one scene.
    Fruit* piece = field().GetFruitFromPool(Assets().pieces.Set(c.set)[3], {0, 0});
    Frames(1);
    EXPECT_EQ(piece->eyesInverse, c.eyesInverse);
    EXPECT_EQ(Shown(piece->ochiDeschisi), !c.eyesInverse);
    EXPECT_EQ(Shown(piece->ochi), c.eyesInverse);
    EXPECT_TRUE(Shown(piece->eyeOpened));
    EXPECT_FALSE(Shown(piece->eyeClosed));
    EXPECT_FLOAT_EQ(piece->mergeDuration, 0.45f);
    ASSERT_EQ(piece->ragdollRigidbodies.size(), 3u) << "a body and two hinged limbs";
    EXPECT_EQ(piece->hingeJoints.size(), 2u);
  }
  // Within 19 seconds every 3D piece has blinked at least once.
  Fruit* piece = field().currentFruit.Get();
  bool blinked = false;
  // At most 1200 frames, or 20 s, which leaves a second beyond the longest wait. The loop ends at
  // the first frame with the closed eye shown and the open one hidden.
  for (int i = 0; i < 20 * 60 && !blinked; ++i) {
    Frames(1);
    blinked = Shown(piece->eyeClosed) && !Shown(piece->eyeOpened);
  }
  EXPECT_TRUE(blinked);
  GameManager::instance->SetGameoverState();
  EXPECT_TRUE(Shown(piece->ochi));
  EXPECT_FALSE(Shown(piece->ochiDeschisi));
}

TEST_F(FruitTest, ARemovedThreeDPieceIsPutBackInShapeForItsNextUse) {
  Load(2, true);
  Play();
  Fruit* piece = Place(FruitType::Trei, {0, 0});
  Seconds(1.5f);
  engine::Transform* limb = piece->ragdollRigidbodies[1]->transform();
  // Makes sure that the fall has really bent the limb. Otherwise the comparison after Merge()
  // would hold without any reset.
  ASSERT_NE(limb->localPosition(), piece->originalPositions[1]);
  piece->Merge();
  // No frame runs after Merge(), so the limbs and the rotation must be restored within the call
  // itself.
  EXPECT_EQ(limb->localPosition(), piece->originalPositions[1]);
  EXPECT_EQ(piece->transform()->rotation(), engine::kIdentityRotation);
}

TEST_F(FruitTest, FindOchiSearchesEachChildsSubtreeBeforeTheNextChild) {
  Load();
  engine::Scene& scene = *runtime.scenes().activeScene();
  engine::GameObject* root = scene.CreateObject("root");
  engine::GameObject* a = scene.CreateObject("a", root);
  // This "Eye" lies at root/a/x, three levels down, while the other is a direct child of root
  // created later. A search level by level would return the shallow one, so the expected result
  // fixes the depth-first order.
  engine::GameObject* deep = scene.CreateObject("Eye", scene.CreateObject("x", a));
  scene.CreateObject("Eye", root);
  EXPECT_EQ(Fruit::FindOchi(&root->transform(), "Eye"), &deep->transform());
  EXPECT_EQ(Fruit::FindOchi(&root->transform(), "none"), nullptr);
}

TEST_F(FruitTest, ASubPartIgnoresItselfWhatItHoldsAndWhatHoldsIt) {
  Load();
  engine::Scene& scene = *runtime.scenes().activeScene();
  engine::GameObject* top = scene.CreateObject("top");
  engine::GameObject* part = scene.CreateObject("part", top);
  // Two levels below the part, so the check covers deeper descendants and not just direct
  // children. The sibling shares only the parent and must still count as a real contact.
  engine::GameObject* inner = scene.CreateObject("inner", scene.CreateObject("mid", part));
  engine::GameObject* sibling = scene.CreateObject("sibling", top);
  auto* forwarder = part->AddComponent<CollisionForwarder>();
  EXPECT_TRUE(forwarder->ShouldIgnoreCollision(part));
  EXPECT_TRUE(forwarder->ShouldIgnoreCollision(inner));
  EXPECT_TRUE(forwarder->ShouldIgnoreCollision(top));
  EXPECT_FALSE(forwarder->ShouldIgnoreCollision(sibling));
}

TEST_F(FruitTest, FlatSubPartsReportEqualPartsOnceUntilARevivePassBegins) {
  Load();
  Play();
  int reports = 0;
  auto watch = Children::onCollisionWithFruits.Subscribe([&](Children*, Children*) { ++reports; });
  engine::Scene& scene = *runtime.scenes().activeScene();
  auto part = [&](const char* name, float x, FruitType type) {
    engine::GameObject* o = scene.CreateObject(name);
    o->transform().SetPosition(Vec3(x, FloorY() + 0.3f, 0));
    o->AddComponent<engine::Rigidbody>();
    o->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);
    auto* c = o->AddComponent<Children>();
    c->fruitType = type;
    c->parent = o;
    return c;
  };
  // With radii of 0.3, a and b overlap because their centres are 0.58 apart, less than 0.6. The
  // unequal pair also overlaps at 0.55, while b and odd are 1.21 apart and never start in contact.
  Children* a = part("a", -0.29f, FruitType::Doi);
  Children* b = part("b", 0.29f, FruitType::Doi);
  Children* odd = part("odd", 1.5f, FruitType::Trei);
  part("odd2", 2.05f, FruitType::Doi);
  Frames(10);
  // The ten frames of lasting contact add nothing beyond the first report of each side, and the
  // unequal pair adds none.
  EXPECT_EQ(reports, 2) << "once from each side";
  EXPECT_FALSE(a->CanBeMerged());
  EXPECT_FALSE(b->CanBeMerged());
  EXPECT_TRUE(odd->CanBeMerged());
  MergeManager::onMergeAndReviveOff.Raise();
  EXPECT_TRUE(a->CanBeMerged());
  // The event has just made a mergeable again, so from here the field's allowMerge is what must
  // keep the count at 2.
  field().allowMerge = false;
  Frames(10);
  EXPECT_EQ(reports, 2);
}

}  // namespace
}  // namespace game

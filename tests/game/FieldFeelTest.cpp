// How the field plays with the shipped scene values: pieces land and settle quickly, a pile
// rests still, and nothing leaves the container.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/GameSceneFixture.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

class FieldFeelTest : public GameSceneTest {
 protected:
  // Leaves out the piece still held in the dropper, which is active but not yet dynamic.
  std::vector<Fruit*> InPlay() {
    std::vector<Fruit*> active, out;
    for (Fruit* f : field().GetAllActiveFruits(active))
      if (f->dinamic) out.push_back(f);
    return out;
  }
  // How far a piece pokes out of the container's inside, 0 when it is within.
  float Outside(Fruit* f) {
    const SceneContent& s = Assets().content.scene;
    Vec3 p = f->transform()->position();
    float r = RadiusOf(f->fruitType);
    // Takes the worst of side and floor overlap. There is no term for the top, so a piece above
    // the container counts as inside.
    return std::max({std::abs(p.x) + r - s.innerHalfWidth, s.floorY - (p.y - r), 0.0f});
  }
};

TEST_F(FieldFeelTest, ADroppedPieceLandsAndComesToRestWithinTwoSeconds) {
  Load();
  Play();
  Fruit* piece = field().currentFruit.Get();
  field().MouseUpCallback();
  Seconds(2);
  EXPECT_LT(piece->rb->speed(), 0.05f);
  EXPECT_NEAR(piece->transform()->position().y, FloorY() + RadiusOf(piece->fruitType), 0.02f);
}

TEST_F(FieldFeelTest, APileOfThirtyPiecesSettlesAndThenStaysStill) {
  Load();
  Play();
  // No merges, so the pile only stacks.
  merger().reviveOnOff = true;
  // A fixed seed gives the same sizes and positions on each run.
  engine::Rng rng(11);
  float worst = 0;
  for (int i = 0; i < 30; ++i) {
    auto size = static_cast<FruitType>(rng.Range(0, 5));
    // Keeps the whole piece between the walls when placed, so any overlap measured later comes
    // from the physics.
    float reach = Assets().content.scene.innerHalfWidth - RadiusOf(size);
    Place(size, {rng.Range(-reach, reach), 2.55f});
    for (int f = 0; f < 30; ++f) {
      Frames(1);
      // Checked in every frame, because a piece pushed out and back would not show in the settled
      // pile.
      for (Fruit* p : InPlay()) worst = std::max(worst, Outside(p));
    }
  }
  Seconds(4);
  std::vector<Vec3> settled;
  for (Fruit* p : InPlay()) settled.push_back(p->transform()->position());
  Seconds(3);
  std::vector<Fruit*> pile = InPlay();
  // Positions are paired by index, so both lists must hold the same pieces in the same order; the
  // size check stops the loop from reading past the end.
  ASSERT_EQ(pile.size(), settled.size());
  float creep = 0;
  for (size_t i = 0; i < pile.size(); ++i) {
    creep = std::max(creep, glm::length(pile[i]->transform()->position() - settled[i]));
    EXPECT_LT(pile[i]->rb->speed(), 0.05f);
  }
  EXPECT_LT(creep, 0.01f) << "a settled pile does not creep";
  EXPECT_LT(worst, 0.05f) << "pieces stay inside the walls and above the floor";
}

TEST_F(FieldFeelTest, FastPiecesDoNotTunnelThroughTheWallsOrTheFloor) {
  Load();
  Play();
  for (Vec3 velocity : {Vec3(60, 0, 0), Vec3(-60, 0, 0), Vec3(0, -60, 0), Vec3(40, -40, 0)}) {
    Fruit* piece = Place(FruitType::Unu, {0, -1});
    piece->rb->SetVelocity(velocity);
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      // The largest overlap along the way counts, so a piece that passes through and returns still
      // fails.
      worst = std::max(worst, Outside(piece));
    }
    EXPECT_LT(worst, 0.05f) << velocity.x << ", " << velocity.y;
    piece->Merge();
  }
}

}  // namespace
}  // namespace game

// Checked references: valid while their target lives the life they were taken in.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "tests/engine/CoreFixture.h"

namespace engine {
namespace {

using RefTest = CoreTest;

// Switching an object off and on does not end its life, so both references survive it. Destruction
// ends it for the object and its components together.
TEST_F(RefTest, AReferenceHoldsAcrossDeactivationAndGoesStaleWhenItsTargetIsDestroyed) {
  Probe* probe = MakeProbe("Piece");
  GameObject* piece = probe->gameObject();
  Ref<GameObject> object = piece;
  Ref<Probe> component = probe;
  piece->SetActive(false);
  Frames(1);
  piece->SetActive(true);
  EXPECT_EQ(object.Get(), piece);
  EXPECT_EQ(component.Get(), probe);

  Destroy(piece);
  EXPECT_EQ(object.Get(), piece) << "an object lives until the end of the frame";
  Frames(1);
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(component.Get(), nullptr);
  EXPECT_EQ(Ref<GameObject>().Get(), nullptr);
}

TEST_F(RefTest, ADestroyedComponentGoesStaleAloneAndAnUnloadedSceneTakesItsObjectsReferencesAlong) {
  Probe* probe = MakeProbe("Piece");
  Ref<GameObject> object = probe->gameObject();
  Ref<Probe> component = probe;
  Destroy(probe);
  Frames(1);
  EXPECT_EQ(component.Get(), nullptr);
  EXPECT_NE(object.Get(), nullptr);

  Ref<GameObject> kept = Make("Kept");
  runtime.scenes().DontDestroyOnLoad(kept.Get());
  // Called outside a frame, the load takes effect at once, so the references can be checked
  // without running one.
  runtime.scenes().LoadScene(1);
  EXPECT_EQ(object.Get(), nullptr);
  ASSERT_NE(kept.Get(), nullptr);
  EXPECT_EQ(kept.Get()->name, "Kept");
}

// The address stays the same throughout. What sets the earlier references apart is the life they
// were taken in, so a raw pointer comparison could not tell the two uses of the object apart.
TEST_F(RefTest, AnObjectHandedOutAgainBeginsANewLifeForItAndItsComponentsButNotItsChildren) {
  Probe* probe = MakeProbe("Piece");
  GameObject* piece = probe->gameObject();
  GameObject* effect = Make("Effect", piece);
  Ref<GameObject> earlier = piece;
  Ref<Probe> earlierProbe = probe;
  Ref<GameObject> child = effect;

  piece->SetActive(false);  // back in its pool
  piece->BeginNewLife();    // and out again
  piece->SetActive(true);
  EXPECT_EQ(earlier.Get(), nullptr);
  EXPECT_EQ(earlierProbe.Get(), nullptr);
  EXPECT_EQ(child.Get(), effect) << "an object of its own";
  // A reference taken after the new life began is valid, for the object as well as for its
  // component.
  Ref<GameObject> now = piece;
  EXPECT_EQ(now.Get(), piece);
  EXPECT_EQ(Ref<Probe>(probe).Get(), probe);
}

TEST_F(RefTest, ACopyIsATargetOfItsOwn) {
  Probe* probe = MakeProbe("Piece");
  GameObject* piece = probe->gameObject();
  Ref<GameObject> original = piece;
  Ref<Probe> originalProbe = probe;
  GameObject* copy = Instantiate(*piece);
  // Starts a new life on the copy and then destroys it. Neither may reach the original, whose
  // references would go stale if the two shared their life.
  copy->BeginNewLife();
  Destroy(copy);
  Frames(1);
  EXPECT_EQ(original.Get(), piece);
  EXPECT_EQ(originalProbe.Get(), probe);
}

}  // namespace
}  // namespace engine

/*
 * Plays the hammer booster in a loaded game scene with simulated pointer input, and checks which
 * release picks a piece, what becomes of that piece and when the hammer finishes. Tests begin with
 * StartWithPiece, which leaves one resting piece and an open prompt, then send presses through
 * TapAt or straight to the input, with Frames and Seconds moving the game on between checks.
 * Subscriptions made at construction count off events and merges, so a test can also assert that
 * something did not happen.
 */
#include "game/boosters/BoosterHummer.h"

#include <gtest/gtest.h>

#include "engine/audio/Mixer.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ScoreManager.h"
#include "game/field/Fruit.h"
#include "game/field/FruitManager.h"
#include "game/field/MergeManager.h"
#include "game/match/GameManager.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

class BoosterHummerTest : public ShellTest {
 protected:
  BoosterHummerTest() : mixer(engine::Audio::UseRecordingMixer()) {
    subscriptions_.push_back(GameManager::onHummerOff.Subscribe([this] { ++hummerOffs; }));
    subscriptions_.push_back(MergeManager::onMergeProcessed.Subscribe([this](FruitType, engine::Vec2) { ++merges; }));
  }

  // A match with a piece of size 3 resting on the floor, and the hammer's prompt up.
  void StartWithPiece() {
    LoadGameScene();
    Seconds(1);
    Tap("PlayButton");
    Seconds(0.3f);
    // The piece gets 1.5 s to settle before the hammer is asked for, so that the position later
    // turned into a tap point is steady.
    piece = Place(FruitType::Patru, engine::Vec2(1.2f, -3.5f));
    Seconds(1.5f);
    hammer = BoosterHummer::Instance;
    ASSERT_NE(hammer, nullptr);
    Tap("HummerButton");
    ASSERT_TRUE(hammer->boosterOn);
  }
  // Puts a piece straight onto the field, skipping the player's drop. The type must be among
  // fruitPrefabs, since templ stays null when nothing matches. The flags are set by hand because
  // the hammer passes over a piece whose canBeMerged is false.
  Fruit* Place(FruitType type, engine::Vec2 at) {
    FruitManager& field = *FruitManager::Instance;
    Fruit* templ = nullptr;
    for (Fruit* f : field.fruitPrefabs)
      if (f->fruitType == type) templ = f;
    Fruit* p = field.GetFruitFromPool(templ, at);
    p->transform()->SetPosition(engine::Vec3(at, 0.0f));
    p->activated = true;
    p->canBeMerged = true;
    p->EnablePhysics(true);
    return p;
  }
  engine::Vec2 ScreenOf(engine::Vec3 world) { return engine::Vec2(engine::Camera::main()->WorldToScreenPoint(world)); }
  // Press and release get a frame each, so the game sees them as separate events. The choice falls
  // on the release, so its result can be asserted as soon as this returns.
  void TapAt(engine::Vec2 screen) {
    runtime.input().PointerDown(screen);
    Frames(1);
    runtime.input().PointerUp(screen);
    Frames(1);
  }
  int Score() { return ScoreManager::Instance->ReturnScore(); }

  engine::RecordingMixer& mixer;
  BoosterHummer* hammer = nullptr;
  Fruit* piece = nullptr;
  int hummerOffs = 0;
  int merges = 0;

 private:
  // The callbacks write to the counters through this. Declared last, the list is destroyed before
  // them.
  std::vector<engine::Subscription> subscriptions_;
};

TEST_F(BoosterHummerTest, ThePromptPopsUpAndWaitsThroughTapsThatFindNoPieceItMayTake) {
  StartWithPiece();
  engine::GameObject* prompt = hammer->hummerUI;
  EXPECT_TRUE(prompt->activeSelf());
  EXPECT_LT(prompt->transform().localScale().x, 0.5f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(prompt->transform().localScale().x, 1.0f);

  TapAt(ScreenOf(engine::Vec3(-1.5f, 0.5f, 0)));  // empty space
  TapAt(ScreenOf(engine::Vec3(2.55f, -2, 0)));    // the right wall
  piece->canBeMerged = false;                       // a piece in the middle of a merge
  TapAt(ScreenOf(piece->transform()->position()));
  EXPECT_TRUE(hammer->boosterOn);
  EXPECT_EQ(hammer->hummerObj, nullptr);

  // Only the release counts.
  piece->canBeMerged = true;
  runtime.input().PointerDown(ScreenOf(piece->transform()->position()));
  Seconds(0.3f);
  EXPECT_TRUE(hammer->boosterOn);
  runtime.input().PointerUp(ScreenOf(piece->transform()->position()));
  Frames(1);
  // The release ends the choosing and clears canBeMerged, which keeps the struck piece out of
  // merges while the hammer plays.
  EXPECT_FALSE(hammer->boosterOn);
  EXPECT_EQ(hammer->fruit.Get(), piece);
  EXPECT_FALSE(piece->canBeMerged);
  ASSERT_NE(hammer->hummerObj, nullptr);
  Seconds(0.35f);
  EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(BoosterHummerTest, TheStruckPieceLeavesWithoutScoreAndTheHammerGoesHalfASecondLater) {
  StartWithPiece();
  int scoreBefore = Score();
  TapAt(ScreenOf(piece->transform()->position()));
  ASSERT_NE(hammer->hummerObj, nullptr);
  // An equal piece dropped onto it cannot merge with it while the hammer plays.
  Place(FruitType::Patru, engine::Vec2(1.2f, -2.2f));
  engine::GameObject* graphic = hammer->hummerObj;
  EXPECT_EQ(graphic->parent(), hammer->canvas->gameObject());

  // The cap of 600 frames turns a piece that never leaves into a failed check below instead of an
  // endless loop.
  for (int i = 0; i < 600 && piece->gameObject()->activeSelf(); ++i) Frames(1);
  EXPECT_FALSE(piece->gameObject()->activeSelf());
  EXPECT_EQ(merges, 0);
  EXPECT_EQ(Score(), scoreBefore);
  EXPECT_EQ(mixer.plays().empty(), false);
  EXPECT_EQ(hummerOffs, 0);
  // The two waits bracket the half second: nothing by 0.45 s, exactly one off event by 0.55 s.
  Seconds(0.45f);
  EXPECT_EQ(hummerOffs, 0);
  Seconds(0.1f);
  EXPECT_EQ(hummerOffs, 1);
  EXPECT_EQ(hammer->hummerObj, nullptr);
  EXPECT_FALSE(GameManager::instance->hummerOn);
}

TEST_F(BoosterHummerTest, TheReleaseOfThePressThatOpenedThePromptChoosesNothing) {
  StartWithPiece();
  Seconds(0.6f);
  GameManager::instance->NoHummer();
  // Pressed before the prompt opens, released over the piece once it waits.
  runtime.input().PointerDown(ScreenOf(piece->transform()->position()));
  Frames(1);
  // Reopens the prompt while the pointer is still down, so the coming release belongs to a press
  // older than the prompt.
  GameManager::instance->SetRewardedHummer();
  runtime.input().PointerUp(ScreenOf(piece->transform()->position()));
  Frames(1);
  EXPECT_TRUE(hammer->boosterOn);
  EXPECT_EQ(hammer->hummerObj, nullptr);
  TapAt(ScreenOf(piece->transform()->position()));
  EXPECT_EQ(hammer->fruit.Get(), piece);
}

TEST_F(BoosterHummerTest, TheOffEventWhileChoosingStopsTheWaitButLeavesThePrompt) {
  StartWithPiece();
  Seconds(0.6f);
  GameManager::instance->NoHummer();
  EXPECT_FALSE(hammer->boosterOn);
  EXPECT_TRUE(hammer->hummerUI->activeSelf());
  TapAt(ScreenOf(piece->transform()->position()));
  EXPECT_EQ(hammer->hummerObj, nullptr);
  EXPECT_TRUE(piece->canBeMerged);
}

}  // namespace
}  // namespace game

// How merges look: the copies that squash together, the points that float up, the jolt of a big
// merge, the word for a size reached for the first time; and that none of it changes the match.
// The pictures at the end are drawn through the real renderer (skipped without a display).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SdlDisplay.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/field/MergePop.h"
#include "game/match/DangerWarning.h"
#include "game/economy/ScoreManager.h"
#include "game/services/AdsManagerMax.h"
#include "game/shell/BestScoreBanner.h"
#include "game/sound/AudioOnOff.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/audio/Mixer.h"
#include "game/scenes/EffectsScene.h"
#include "tests/backends/DisplayKeeper.h"
#include "tests/game/MatchSceneFixture.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// Builds the game scene in layers, each of which takes the results of those before it: field,
// panels, managers, and the effects last because they refer to all three.
class MatchEffectsTest : public MatchSceneTest {
 protected:
  MatchEffectsTest()
      : MatchSceneTest([](engine::Scene& s) {
          const GameField field = BuildGameScene(s, Assets());
          const GameScreens screens = BuildGamePanels(s, field, Assets(), Shell());
          const MatchManagers match = BuildMatchManagers(s, field, screens, Assets());
          BuildMatchEffects(s, field, screens, match, Assets());
        }) {}

  MergePop& pop() { return *engine::FindObject("MergePop")->GetComponent<MergePop>(); }
  // The copies are a fixed set of objects that are switched on and off, so an active object is
  // what counts as shown. The labels work the same way.
  std::vector<engine::SpriteRenderer*> ShownCopies() {
    std::vector<engine::SpriteRenderer*> out;
    for (engine::SpriteRenderer* c : pop().copies)
      if (c->gameObject()->activeSelf()) out.push_back(c);
    return out;
  }
  std::vector<std::string> ShownLabels() {
    std::vector<std::string> out;
    for (engine::Text* t : pop().labels)
      if (t->gameObject()->activeSelf()) out.push_back(t->text);
    return out;
  }
  // Two touching pieces of `merging` side by side at `centre`; returns once they have merged.
  void MergePair(FruitType merging, Vec2 centre) {
    // The centres end up 1.9 radii apart, less than the two radii at which circles just touch, so
    // the pieces are in contact from the first step.
    float r = RadiusOf(merging);
    // `merges` may hold earlier merges of the same test, so the wait is for growth and not for a
    // first entry. Running out of time fails the test but returns only from this helper.
    size_t before = merges.size();
    Place(merging, centre - Vec2(r * 0.95f, 0));
    Place(merging, centre + Vec2(r * 0.95f, 0));
    ASSERT_TRUE(FramesUntil([&] { return merges.size() > before; }, 1));
  }
  // The jolt is an offset added to the view, separate from the camera's own position.
  Vec3 Kick() { return engine::Camera::main()->viewOffset; }
  // Takes the largest offset over the whole span, since a single frame could catch a shaking view
  // near its middle. A fraction of a frame at the end is dropped.
  float LargestKick(float seconds) {
    float most = 0;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Frames(1);
      most = std::max(most, glm::length(Kick()));
    }
    return most;
  }
};

TEST_F(MatchEffectsTest, AMergeSquashesCopiesOfBothPiecesIntoItsPointAndFloatsItsPoints) {
  StartMatch();
  Vec2 centre(0, FloorY() + 1.5f);
  MergePair(FruitType::Trei, centre);
  std::vector<engine::SpriteRenderer*> copies = ShownCopies();
  ASSERT_EQ(copies.size(), 2u) << "one copy of each piece that left";
  // The copies show the size that merged, not the Patru that came of it.
  EXPECT_EQ(copies[0]->sprite, TemplateOf(FruitType::Trei)->GetSprite());
  EXPECT_EQ(ShownLabels(), std::vector<std::string>{"+6"}) << "the score table's points for the size made";
  float gapAtStart = glm::distance(copies[0]->transform()->position(), copies[1]->transform()->position());
  // The same two objects are measured again a few frames on, while the squash is still running.
  Frames(4);
  float gapLater = glm::distance(copies[0]->transform()->position(), copies[1]->transform()->position());
  EXPECT_LT(gapLater, gapAtStart) << "the copies close in on the merge point";
  EXPECT_LT(copies[0]->transform()->localScale().x, copies[0]->transform()->localScale().y) << "squashed along their way";
  Seconds(MergePop::kSquashSeconds + 0.05f);
  EXPECT_TRUE(ShownCopies().empty());
  // The label outlasts the squash, so it gets its own wait.
  Seconds(MergePop::kLabelSeconds);
  EXPECT_TRUE(ShownLabels().empty());
}

TEST_F(MatchEffectsTest, TheNewPieceOvershootsOnItsLookWhileItsBodyGrowsAsBefore) {
  StartMatch();
  MergePair(FruitType::Patru, Vec2(0, FloorY() + 1.5f));
  Fruit* made = nullptr;
  std::vector<Fruit*> active;
  // No Cinci was placed, so the one found is the piece the two Patru made.
  for (Fruit* f : field().GetAllActiveFruits(active))
    if (f->fruitType == FruitType::Cinci) made = f;
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->look, nullptr);
  float drawnMost = 0, bodyMost = 0;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    bodyMost = std::max(bodyMost, made->transform()->localScale().x);
    // What the player sees is the body's scale times the look's. A body at 1 with a look at 1.1 is
    // drawn at 1.1, while the body itself stays at 1.
    drawnMost = std::max(drawnMost, made->transform()->localScale().x * made->look->localScale().x);
  }
  EXPECT_FLOAT_EQ(bodyMost, 1.0f) << "the body grows to its size and no further";
  EXPECT_GT(drawnMost, 1.05f) << "what is drawn overshoots";
  EXPECT_FLOAT_EQ(made->look->localScale().x, 1.0f) << "and settles";
}

TEST_F(MatchEffectsTest, OnlyMergesOfZeceOrLargerJoltTheViewAndNeverAfterTheLossOrInTheRevive) {
  StartMatch();
  // Two Opt make a Noua, one size below the limit; the two Noua further down make a Zece and reach
  // it.
  MergePair(FruitType::Opt, Vec2(-1.2f, FloorY() + 1.2f));
  EXPECT_EQ(LargestKick(0.5f), 0.0f) << "a Noua is not big enough";
  MergePair(FruitType::Noua, Vec2(0, FloorY() + 1.2f));
  EXPECT_GT(LargestKick(0.1f), 0.02f);
  Seconds(MergePop::kKickSeconds);
  EXPECT_EQ(Kick(), Vec3(0.0f)) << "a kick is short";
  EXPECT_EQ(engine::Camera::main()->transform()->position(), Assets().content.scene.cameraPosition)
      << "the camera itself never moves";

  game().SetGameoverState();
  Frames(1);
  // The two pieces lie 2.4 units apart, so the merge is asked for directly with the revive
  // switched on, not brought about by contact.
  merger().reviveOnOff = true;
  Fruit* a = Place(FruitType::Noua, Vec2(1.2f, FloorY() + 1.2f));
  Fruit* b = Place(FruitType::Noua, Vec2(-1.2f, FloorY() + 1.2f));
  merger().ReviveCallback(a, b);
  EXPECT_EQ(LargestKick(0.2f), 0.0f) << "a revive's merges do not jolt";
}

TEST_F(MatchEffectsTest, ASizeReachedForTheFirstTimeInTheModeIsNamedOnce) {
  StartMatch();
  MergePair(FruitType::Doi, Vec2(-1, FloorY() + 1));
  engine::Text* word = pop().newSizeText;
  ASSERT_TRUE(word->gameObject()->activeSelf());
  EXPECT_EQ(word->text, "New: Trei!");
  // The match runs in mode 7, and the largest size made is stored per mode. A mode with nothing
  // stored reads -1, which is below every size.
  EXPECT_EQ(MergePop::LargestSizeKey(7).Get(), static_cast<int>(FruitType::Trei));
  Seconds(MergePop::kNewSizeSeconds + 0.1f);
  EXPECT_FALSE(word->gameObject()->activeSelf());
  // Makes a second Trei, which no longer exceeds the stored size and so brings up no word.
  MergePair(FruitType::Doi, Vec2(1, FloorY() + 1));
  EXPECT_FALSE(word->gameObject()->activeSelf()) << "reached before";
  EXPECT_EQ(MergePop::LargestSizeKey(3).Get(), -1) << "each mode keeps its own";

  // A custom character goes by its own name.
  engine::GameObject* next = TemplateOf(FruitType::Patru)->gameObject();
  std::string setName = next->name;
  // The word takes its name from the template object, so renaming that is enough to stand for a
  // custom character. The old name goes back as soon as the merge is done, so nothing later meets
  // the changed one.
  next->name = "Pip";
  MergePair(FruitType::Trei, Vec2(0, FloorY() + 2.5f));
  next->name = setName;
  EXPECT_EQ(word->text, "New: Pip!");
}


TEST_F(MatchEffectsTest, TheLineWarnsWhileTheTimerRunsAndIsCalmWhileDetectionRestsOrTheTimerStartsOver) {
  StartMatch();
  DangerWarning& warning = *engine::FindObject("DangerWarning")->GetComponent<DangerWarning>();
  engine::SpriteRenderer* line = warning.line;
  // Taken before anything crosses the line, as the colour to which every pause and restart must
  // return exactly.
  engine::Color calm = line->color;
  engine::GameObject* bar = warning.countdown->gameObject();
  Frames(2);
  EXPECT_FALSE(bar->activeSelf()) << "nothing above the line, nothing shows";
  EXPECT_EQ(line->color, calm);

  // A held piece stays where it is put, so it remains above the line for as long as the test
  // needs.
  Fruit* high = Hold(FruitType::Doi, Vec2(0, 0));
  SetBottomAboveLine(high, 0.3f);
  Seconds(1.5f);
  ASSERT_TRUE(detection().timerOn);
  EXPECT_TRUE(bar->activeSelf());
  // The time left is a share from 1 down to 0: with a quarter of the duration gone it is 0.75, and
  // the bar then spans three quarters of the field's inner width.
  EXPECT_NEAR(warning.TimeLeft(), 1 - detection().timer / detection().duration, 1e-5f);
  EXPECT_NEAR(bar->transform().localScale().x, 2 * Assets().content.scene.innerHalfWidth * warning.TimeLeft(), 1e-4f);
  EXPECT_GT(line->color.r, line->color.g + 0.4f) << "warmed towards red";
  EXPECT_FLOAT_EQ(detection().duration, detection().durationThreshold) << "reading the timer leaves its timeout alone";

  engine::Color warm = line->color;
  // The hammer suspends detection without resetting it, so the timer is still part-way when the
  // hammer is put down. Bringing the piece back below the line does reset it.
  GameManager::onHummer.Raise();
  Frames(1);
  EXPECT_FALSE(bar->activeSelf()) << "detection rests: so does the warning";
  EXPECT_EQ(line->color, calm);
  GameManager::onHummerOff.Raise();
  Frames(1);
  EXPECT_TRUE(bar->activeSelf()) << "the frozen timer runs on, and so does the warning";
  EXPECT_NE(line->color, warm);

  high->transform()->SetPosition(Vec3(0, FloorY() + 1, 0));
  Frames(1);
  EXPECT_FALSE(detection().timerOn);
  EXPECT_FALSE(bar->activeSelf()) << "the moment the timer starts over";
  EXPECT_EQ(line->color, calm);
}

TEST_F(MatchEffectsTest, TheMatchsMomentsSoundOnTheEffectsSourceWhichTheSoundSwitchMutes) {
  StartMatch();
  engine::RecordingMixer& mixer = engine::Audio::UseRecordingMixer();
  GameManager::onShake.Raise();
  GameManager::onShakeOff.Raise();
  GameManager::onHummer.Raise();
  GameManager::onHummerOff.Raise();
  AdsManagerMax::onRewardedAd.Raise();
  game().SetGameoverState();
  game().SetReviveStateOn();
  std::vector<std::string> heard;
  // Keeps only one-shot sounds of the effects source, so music or other sources cannot stand in
  // for a missing effect.
  for (const engine::SoundPlay& p : mixer.plays())
    if (p.oneShot && p.sourceName == "AudioManager") heard.push_back(p.clip);
  // Exactly one each: a moment wired up twice would play its clip twice.
  for (const char* clip : {"shake", "hammer", "reward", "lost", "revived"})
    EXPECT_EQ(std::count(heard.begin(), heard.end(), clip), 1) << clip;

  AudioOnOff::Instance->SoundButtonClickked();
  mixer.Clear();
  game().SetGameoverState();
  // back() on an empty list is undefined, so the test stops here if nothing was played.
  ASSERT_FALSE(mixer.plays().empty());
  // As with the music, a muted sound is still played and recorded, only silently.
  EXPECT_TRUE(mixer.plays().back().muted) << "switched off with every other effect";
  // A second press switches the sound back on, so the setting does not outlast the test.
  AudioOnOff::Instance->SoundButtonClickked();
}

struct BestCase {
  int score;
  const char* banner;  // none when the match beat neither best
};

class BestScoreBannerTest : public MatchEffectsTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestScoreBannerTest, TheFailurePanelCelebratesABestBeatenWithABannerAndAFanfare) {
  // The all-time best is 100 and today's best 50; the cases below sit right on and just above
  // these two.
  runtime.prefs().SetInt("bestScoreKey", 100);
  runtime.prefs().SetInt("newBestScoreKey", 50);
  StartMatch();
  engine::RecordingMixer& mixer = engine::Audio::UseRecordingMixer();
  // Set directly, as reaching exact scores through merges would take long and tell no more.
  ScoreManager::Instance->score = GetParam().score;
  game().SetGameoverState();
  engine::GameObject* banner = engine::FindObject("BestScoreCelebration")->GetComponent<BestScoreBanner>()->banner;
  // The fanfare belongs to the panel, which opens after a pause: silent at 0.2 seconds, heard by
  // 1.2.
  Seconds(0.2f);
  EXPECT_EQ(mixer.Count("newBest"), 0) << "not before the panel shows";
  Seconds(1.0f);
  if (!GetParam().banner) {
    EXPECT_FALSE(banner->activeInHierarchy());
    EXPECT_EQ(mixer.Count("newBest"), 0);
    return;
  }
  ASSERT_TRUE(banner->activeInHierarchy());
  EXPECT_EQ(banner->GetComponentInChildren<engine::Text>()->text, GetParam().banner);
  EXPECT_EQ(mixer.Count("newBest"), 1);
}

// A best must be exceeded, not just equalled. 101 beats both and 51 only today's 50; 100 merely
// ties the all-time best, so it counts for today alone, and 50 ties today's and earns nothing.
INSTANTIATE_TEST_SUITE_P(Scores, BestScoreBannerTest,
                         ::testing::Values(BestCase{101, BestScoreBanner::kNewBest}, BestCase{51, BestScoreBanner::kBestToday},
                                           BestCase{100, BestScoreBanner::kBestToday}, BestCase{50, nullptr}));

// The same scene drawn in a hidden phone-sized window.
class MatchPicturesTest : public MatchEffectsTest {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  // Skipping in SetUp keeps the test body from running, so the body can rely on `display` being
  // open.
  void SetUp() override {
    if (!backends::KeepDriversLoaded()) GTEST_SKIP() << "no display to draw on";
    backends::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.allowOffscreen = true;
    // Matches the step the fixture advances by, so drawn frames and simulated ones stay together.
    options.fixedFrameSeconds = kFrame;
    std::string error;
    display = backends::SdlDisplay::Open(options, error);
    if (!display) GTEST_SKIP() << "no display to draw on: " << error;
    runtime.SetDrawHook([this] { display->Present(); });
  }
  // The hook holds a pointer to this fixture, so it is taken out before the display is destroyed.
  void TearDown() override { runtime.SetDrawHook({}); }

  // Pixels of the last frame whose colour is within `tolerance` (0..255 a channel) of `colour`,
  // among those between `inner` and `outer` world units from `centre`.
  int Matching(Vec2 centre, float inner, float outer, engine::Color colour, int tolerance = 40) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(display->ReadPixels(rgba, w, h));
    engine::Camera* camera = engine::Camera::main();
    Vec3 c = camera->WorldToScreenPoint(Vec3(centre, 0));
    // Projecting a second point one world unit to the right gives the scale, which lets the
    // distances be given in world units whatever the window size.
    float pixelsPerUnit = camera->WorldToScreenPoint(Vec3(centre + Vec2(1, 0), 0)).x - c.x;
    int count = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The picture's rows run from the top down while screen points count from the bottom up.
        // In a picture 960 high, row 0 is compared as height 959.
        float d = glm::length(Vec2(static_cast<float>(x) - c.x, static_cast<float>(h - 1 - y) - c.y)) / pixelsPerUnit;
        if (d < inner || d > outer) continue;
        // Four bytes per pixel, the last of them alpha, which is not compared.
        const std::uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
        // Colours run from 0 to 1 and are scaled to bytes. At a tolerance of 40, a channel of 0.5
        // is 127.5 and accepts bytes 88 to 167.
        if (std::abs(p[0] - colour.r * 255) < tolerance && std::abs(p[1] - colour.g * 255) < tolerance &&
            std::abs(p[2] - colour.b * 255) < tolerance)
          ++count;
      }
    return count;
  }

  std::unique_ptr<backends::SdlDisplay> display;
};

TEST_F(MatchPicturesTest, ABigMergeBurstsInTheNewPiecesColourAroundItsPoint) {
  StartMatch();
  // On the floor, so the new piece stays put.
  Vec2 centre(0, FloorY() + RadiusOf(FruitType::Noua));
  engine::Color made = TemplateOf(FruitType::Zece)->colour;
  float r = RadiusOf(FruitType::Zece);
  // At least one frame must have been drawn before there are pixels to read.
  Frames(1);
  // The ring begins 15 percent beyond the new piece's edge, so the piece itself is not counted.
  // This first count is the baseline for pixels of that colour that were there already.
  int before = Matching(centre, 1.15f * r, 3 * r, made);
  MergePair(FruitType::Noua, centre);
  Seconds(0.15f);
  int after = Matching(centre, 1.15f * r, 3 * r, made);
  EXPECT_GT(after, before + 40) << "sparks of the new piece's colour beyond its edge";
  Seconds(1.5f);
  EXPECT_LT(Matching(centre, 1.15f * r, 3 * r, made), after / 4) << "and they are gone soon after";
}

TEST_F(MatchPicturesTest, TheLinePulsesInAWarmColourWhileTheTimerRuns) {
  StartMatch();
  Seconds(0.5f);
  const SceneContent& s = Assets().content.scene;
  engine::Color hot = engine::FindObject("DangerWarning")->GetComponent<DangerWarning>()->hot;
  auto warmOnLine = [&] {
    int count = 0;
    // Looks at nine spots from -2 to 2; steps of 0.5 are exact in a float, so the last spot is not
    // lost to rounding.
    for (float x = -2.0f; x <= 2.0f; x += 0.5f) count += Matching(Vec2(x, s.deadLineY), 0, 0.04f, hot, 60);
    return count;
  };
  // Counted before the piece is held above the line, while the timer is not yet running.
  int calm = warmOnLine();
  // Held off to one side, so it does not cover the middle of the line, where the bar is looked
  // for.
  Fruit* high = Hold(FruitType::Doi, Vec2(1.5f, 0));
  SetBottomAboveLine(high, 0.3f);
  Seconds(2.0f);
  EXPECT_EQ(calm, 0) << "the calm line is not the warning's colour";
  // More than 9 over the nine spots means more than one matching pixel per spot on average.
  EXPECT_GT(warmOnLine(), 9) << "every stretch of the line glows";
  EXPECT_GT(Matching(Vec2(0, s.deadLineY + 0.12f), 0, 0.03f, hot, 90), 0) << "the countdown bar above the line's middle";
}

}  // namespace
}  // namespace game

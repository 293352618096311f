/*
 * Exercises the choice of a mode from end to end: tests press a mode's button, call SelectMode or
 * invoke the scripted action, then read back the stored keys, the field, the camera, the pictures
 * and the sounds. The fixture records the two mode events, and its helpers go through the
 * managers' static instances, so a test loads a scene before using them. Milestones are reached by
 * real merges of two placed pieces after Play. Progress is kept in the stored preferences and
 * outlasts a scene load, which some tests rely on and one undoes by deleting keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ModesManager.h"
#include "game/economy/ScoreManager.h"
#include "game/scenes/Actions.h"
#include "game/scenes/GamePanels.h"
#include "game/scenes/MatchScene.h"
#include "game/scenes/ModesScene.h"
#include "game/scenes/ShellAssets.h"
#include "game/sound/AudioManager.h"
#include "game/tasks/AchievementManager.h"
#include "tests/game/GameSceneFixture.h"

namespace game {
namespace {

using engine::Vec3;

// The whole game scene as the app builds it, plus a task store that counts bosses.
class ModesTest : public GameSceneTest {
 protected:
  ModesTest()
      : GameSceneTest([](engine::Scene& s) {
          // Each builder takes what the earlier ones returned, so this order is fixed.
          const GameField field = BuildGameScene(s, Assets());
          const GameScreens screens = BuildGamePanels(s, field, Assets(), Shell());
          BuildMatchManagers(s, field, screens, Assets());
          BuildModesPresentation(s, field, screens, Assets());
          auto* tasks = s.CreateObject("AchievementManager")->AddComponent<AchievementManager>();
          // The only achievement in the store, so BossTasks can read index 0. The goal of 5 stays
          // above the two bosses a test reaches.
          tasks->achievements.push_back({.achievementName = "Beat bosses", .currency = "boss", .goal = 5});
        }) {
    engine::Screen::SetSize(1080, 1920);
    // This event also fires when a scene starts, while the mode change fires for a choice alone.
    // Recording both lets a test tell showing a stored mode from changing it.
    presentations_ = ModesManager::on3dOn.Subscribe([this](bool is3d) { presented.push_back(is3d); });
    changes_ = ModesManager::onModeChange.Subscribe([this] { ++changes; });
  }

  static const ShellAssets& Shell() {
    // Built on first use and then shared by every scene of the run, so pictures can be compared by
    // pointer across loads.
    static const ShellAssets shell(
        LoadShellContent(ContentDirectory(), static_cast<int>(Assets().content.modes.size())), Assets().art);
    return shell;
  }

  ModesManager& modes() { return *ModesManager::Instance; }
  ModesManager::ModesData& mode(int index) { return modes().modesData[static_cast<size_t>(index)]; }
  engine::Camera& camera() { return *engine::Camera::main(); }
  // The default of -1 tells a missing key from a stored 0.
  int Stored(const std::string& key) { return runtime.prefs().GetInt(key, -1); }
  int BossTasks() { return AchievementManager::instance->achievements[0].currentProgress; }
  // The mode each reader of the stored mode is on: the modes panel, the field, the merge rules,
  // the score and the sounds.
  std::vector<int> Readers() {
    return {modes().modes, field().currentModeIndex, merger().currentModeIndex, ScoreManager::Instance->currentModeIndex,
            AudioManager::Instance->currentModeIndex};
  }

  // Two pieces of `type` on an otherwise empty field, merged.
  void Merge(FruitType type) {
    std::vector<Fruit*> active;
    // Clears away what earlier merges left, and the dropper's piece, so nothing but the new pair
    // can touch and merge.
    for (Fruit* f : field().GetAllActiveFruits(active)) f->gameObject()->SetActive(false);
    // `merges` keeps growing during a test, so the wait is for one more than before, not for the
    // first.
    size_t before = merges.size();
    float r = RadiusOf(type);
    Place(type, {0, FloorY() + r});
    Place(type, {0.1f, FloorY() + 3 * r + 0.05f});
    // A failed ASSERT leaves this helper only; the calling test carries on.
    ASSERT_TRUE(FramesUntil([&] { return merges.size() > before; }, 3));
    Seconds(0.3f);
  }

  std::vector<bool> presented;
  int changes = 0;

 private:
  engine::Subscription presentations_;
  engine::Subscription changes_;
};

TEST_F(ModesTest, AChosenModeIsStoredAndPresentedWithItsPieceSetIn2dOr3dAndComesBackOnTheNextLoad) {
  Load(7);
  EXPECT_EQ(presented, std::vector<bool>{false}) << "the start shows the stored mode without announcing a change";
  EXPECT_EQ(changes, 0);

  struct Case {
    int mode;
    bool is3d;
    std::string set;
  };
  for (const Case& c : {Case{2, true, "critters"}, Case{3, false, "candy"}, Case{9, true, "toys"}}) {
    SCOPED_TRACE(c.mode);
    presented.clear();
    changes = 0;
    // The mode button on the modes panel is what the player presses.
    mode(c.mode).modeButton->onClick.Invoke();
    Frames(2);

    EXPECT_EQ(Stored("Modes"), c.mode);
    EXPECT_EQ(Stored("is3dKey"), c.is3d ? 1 : 0);
    EXPECT_EQ(presented, std::vector<bool>{c.is3d});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(modes().modeTxt->text, Assets().content.modes[static_cast<size_t>(c.mode)].modeName);
    EXPECT_EQ(field().fruitPrefabs.front()->gameObject()->name, c.set + "_Unu");
    EXPECT_EQ(field().is3d, c.is3d);

    EXPECT_EQ(camera().orthographic, !c.is3d);
    // The 3D camera stands at its place or straight behind it, as far back as our container needs.
    Vec3 at = c.is3d ? Vec3(0, 0.6f, -10) : Vec3(0, -0.6f, -10), p = camera().transform()->position();
    // Only x and y are fixed. In 3D the z may be further back, which is more negative: -12.5
    // passes and -9 fails. The 2D camera has to stand at exactly -10.
    EXPECT_NEAR(glm::distance(engine::Vec2(p), engine::Vec2(at)), 0, 1e-5f);
    EXPECT_LE(p.z, at.z + 1e-5f);
    if (!c.is3d) {
      EXPECT_FLOAT_EQ(p.z, at.z);
    }
    EXPECT_EQ(camera().GetComponent<engine::PostProcessLayer>()->enabled(), c.is3d);
    EXPECT_EQ(engine::RenderSettings::antiAliasing(), c.is3d ? 2 : 0);
    for (engine::GameObject* o : modes().objects3d) EXPECT_EQ(o->activeSelf(), c.is3d) << o->name;
    for (engine::GameObject* o : modes().objects2d) EXPECT_EQ(o->activeSelf(), !c.is3d) << o->name;
    // The background fills the view the same from any distance: its size and its tiles keep their
    // share of the view 13 units away.
    const engine::Transform& bg = modes().bg->transform();
    // A background 19.5 away has a reach of 1.5. It must then be 63 wide to count as 42, and needs
    // a `_Scale` of 0.14 to count as 0.21: size grows with distance while the tile scale shrinks.
    float reach = bg.localPosition().z / 13;
    const Vec3 size = bg.localScale() / reach;
    EXPECT_NEAR(glm::distance(size, c.is3d ? Vec3(42, 16, 16) : Vec3(32, 32, 12)), 0, 1e-4f);
    const engine::Material& background = *modes().bgMat->drawMaterial();
    EXPECT_FLOAT_EQ(background.GetFloat("_Scale") * reach, c.is3d ? 0.21f : 0.16f);
    EXPECT_EQ(background.GetTexture("_Texture2D"), mode(c.mode).textureBg);
  }

  modes().SelectMode(2);
  presented.clear();
  changes = 0;
  // The scene is loaded directly, because Load takes a mode to store and would overwrite the
  // choice just made.
  runtime.scenes().LoadScene(kGameSceneIndex);
  Frames(2);
  EXPECT_EQ(modes().modes, 2);
  EXPECT_EQ(presented, std::vector<bool>{true});
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(camera().orthographic);
  EXPECT_TRUE(field().is3d);
  EXPECT_EQ(field().fruitPrefabs.front()->gameObject()->name, "critters_Unu");
}

TEST(ModeInListTest, AnIndexTheListDoesNotHaveIsTheFirstMode) {
  struct Case {
    int mode, inList;
  };
  // With 16 modes the valid indices are 0 to 15, so 15 and 16 lie on either side of the limit. The
  // extreme integers show that no arithmetic on the index overflows into the list.
  for (Case c : {Case{-1, 0}, Case{INT_MIN, 0}, Case{16, 0}, Case{99, 0}, Case{INT_MAX, 0}, Case{0, 0}, Case{7, 7},
                 Case{15, 15}})
    EXPECT_EQ(ModesManager::ModeInList(c.mode, 16), c.inList) << c.mode;
}

TEST_F(ModesTest, EveryReaderOfTheStoredModeFallsBackAlikeAndOnlyAMissingKeyReadsAsEachOnesDefault) {
  struct Case {
    int stored;
    std::vector<int> readers;
  };
  for (const Case& c : {Case{-3, {0, 0, 0, 0, 0}}, Case{16, {0, 0, 0, 0, 0}}, Case{99, {0, 0, 0, 0, 0}},
                        Case{12, {12, 12, 12, 12, 12}}}) {
    SCOPED_TRACE(c.stored);
    // A new capture for each case, made before the load, so the count covers this load alone.
    engine::LogCapture log;
    Load(c.stored);
    EXPECT_EQ(Readers(), c.readers);
    // Five readers fall back but the message appears once. Mode 12 is in the list, so its case
    // expects none.
    EXPECT_EQ(log.Count("stored mode " + std::to_string(c.stored) + " is not in the mode list; playing mode 0"),
              c.readers[0] == c.stored ? 0 : 1);
  }
  runtime.prefs().DeleteKey("Modes");
  // Load would store a mode again, and the key has to be missing here.
  runtime.scenes().LoadScene(kGameSceneIndex);
  Frames(2);
  // Without a key the panel, the field and the score start on 7, but the merge rules and the
  // sounds on 0. The readers agree only when a mode has been stored.
  EXPECT_EQ(Readers(), (std::vector<int>{7, 7, 0, 7, 0}));
}

TEST_F(ModesTest, AScriptedModeChangeMovesTheFieldAndTheMergeRulesTogether) {
  Load(7);
  Play();
  std::string error;
  // Actions are invoked by name with their arguments as text; a failure explains itself in
  // `error`.
  ASSERT_TRUE(Actions().Invoke("ModesManager.SelectMode", {"3"}, error)) << error;
  EXPECT_EQ(Readers(), (std::vector<int>{3, 3, 3, 3, 3}));
  EXPECT_EQ(Stored("Modes"), 3);
  EXPECT_EQ(changes, 1);
  // Mode 3's line of sizes ends at the eleventh, whose pair starts over.
  Merge(FruitType::Unspe);
  EXPECT_EQ(merges.back().type, FruitType::Unu);

  ASSERT_TRUE(Actions().Invoke("ModesManager.SelectMode", {"8"}, error)) << error;
  // The same pair that started over in mode 3 now grows to Doispe, with no scene load between, so
  // the merge rules really use the new mode and do not merely hold its index.
  Merge(FruitType::Unspe);
  EXPECT_EQ(merges.back().type, FruitType::Doispe);
  // Switching the field alone would leave the merge rules on the old mode.
  EXPECT_FALSE(Actions().Has("FruitManager.ChangeMode"));
}

TEST_F(ModesTest, AStoredModeTheListDoesNotHaveShowsModeZeroAndAnUnknownChoiceIsRefused) {
  Load(99);
  EXPECT_EQ(modes().modes, 0);
  EXPECT_EQ(modes().modeTxt->text, Assets().content.modes[0].modeName);
  // One step outside either end of the list. The mode was 0 already, so it is the change count
  // staying at 0 that tells a refusal from a fall back to mode 0.
  modes().SelectMode(-1);
  modes().SelectMode(static_cast<int>(modes().modesData.size()));
  EXPECT_EQ(modes().modes, 0);
  EXPECT_EQ(changes, 0);
}

TEST_F(ModesTest, TheRedDotWaitsUntilTheNewestModeIsChosenOnce) {
  Load(7);
  engine::GameObject* dot = modes().redDot;
  ASSERT_NE(dot, nullptr);
  // The key carries the newest mode's number, so having chosen one newest mode says nothing about
  // a later one.
  std::string key = "ModesOnn" + std::to_string(modes().newModeInt);
  EXPECT_TRUE(dot->activeSelf());
  // It pulses between its size and a tenth more, half a second each way.
  float smallest = 1e9f, largest = 0;
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    smallest = std::min(smallest, dot->transform().localScale().x);
    largest = std::max(largest, dot->transform().localScale().x);
  }
  // Compared as a ratio, so the dot's own size does not matter: 0.8 would swell to 0.88. The
  // tolerance covers frames that miss the exact turning points.
  EXPECT_NEAR(largest / smallest, 1.1f, 2e-3f);

  modes().SelectMode(2);
  EXPECT_TRUE(dot->activeSelf());
  // The key exists with the value 0; a missing one would read as -1.
  EXPECT_EQ(Stored(key), 0);

  modes().SelectMode(modes().newModeInt);
  EXPECT_FALSE(dot->activeSelf());
  EXPECT_EQ(Stored(key), 1);

  runtime.scenes().LoadScene(kGameSceneIndex);
  Frames(2);
  EXPECT_FALSE(modes().redDot->activeSelf());
}

TEST_F(ModesTest, MergesOfTheEleventhAndTwelfthSizesPassTheModeAndReachItsBossOnceEach) {
  Load(8);
  Play();
  engine::Image& picture = *modes().progressionImage;
  EXPECT_EQ(picture.sprite, mode(8).selectedModeProgression);

  Merge(FruitType::Unspe);
  EXPECT_TRUE(mode(8).isPassed);
  EXPECT_EQ(Stored("ModesPassed8"), 1);
  // Compared by pointer: the image must show this mode's own passed picture.
  EXPECT_EQ(picture.sprite, mode(8).selectedModeProgressionPassed);

  // The boss replaces the passed picture, though the mode remains passed.
  Merge(FruitType::Doispe);
  EXPECT_TRUE(mode(8).finalBoss);
  EXPECT_EQ(Stored("ModesBoss8"), 1);
  EXPECT_EQ(picture.sprite, mode(8).selectedModeProgressionBoss);
  EXPECT_EQ(BossTasks(), 1);

  // A boss already reached still counts for the task, and changes nothing else.
  Merge(FruitType::Doispe);
  EXPECT_EQ(BossTasks(), 2);
  EXPECT_EQ(picture.sprite, mode(8).selectedModeProgressionBoss);
}

TEST_F(ModesTest, EverySceneLoadShowsTheMedalsAndDotsPaintedForTheFirst) {
  Load(8);
  // Holding the shared pointers keeps the first pictures alive, so a picture painted later cannot
  // get the same address and pass as the old one.
  std::shared_ptr<engine::Sprite> plain = mode(8).selectedModeProgression;
  std::shared_ptr<engine::Sprite> boss = mode(8).selectedModeProgressionBoss;
  std::shared_ptr<engine::Sprite> shake = CollectablesManager::Instance->shakeAvailable;
  ASSERT_TRUE(plain && boss && shake);
  runtime.scenes().LoadScene(kGameSceneIndex);
  Frames(2);
  EXPECT_EQ(mode(8).selectedModeProgression, plain);
  EXPECT_EQ(mode(8).selectedModeProgressionBoss, boss);
  EXPECT_EQ(CollectablesManager::Instance->shakeAvailable, shake);
  // Rules out that both are one picture, which would make the two checks above say less.
  EXPECT_NE(plain, boss);
}

TEST_F(ModesTest, AModeWhoseBossCameFirstCanNoLongerBePassedAndShortLinesHaveNoBoss) {
  Load(9);
  Play();
  Merge(FruitType::Doispe);
  EXPECT_EQ(Stored("ModesBoss9"), 1);
  Merge(FruitType::Unspe);
  EXPECT_FALSE(mode(9).isPassed);
  // A late pass leaves no trace: neither the flag nor the key is set, and the boss picture stays.
  EXPECT_FALSE(runtime.prefs().HasKey("ModesPassed9"));
  EXPECT_EQ(modes().progressionImage->sprite, mode(9).selectedModeProgressionBoss);

  // Modes that stop at the eleventh size never grow a twelfth, so they have no boss to show.
  for (size_t i = 0; i < Assets().content.modes.size(); ++i)
    EXPECT_EQ(mode(static_cast<int>(i)).selectedModeProgressionBoss != nullptr,
              Assets().content.modes[i].largest > FruitType::Doispe)
        << i;
}

TEST_F(ModesTest, LoadedMilestonesPickTheProgressionPicture) {
  // Set before the load, since the managers read the milestones when the scene starts.
  for (const char* key : {"ModesPassed8", "ModesPassed9", "ModesBoss9", "ModesPassed3", "ModesBoss3"})
    runtime.prefs().SetInt(key, 1);
  Load(7);
  struct Case {
    int mode;
    bool passed, boss;
    // A pointer to member, so a case can name which of the mode's pictures is expected and the
    // check reads it from the mode under test.
    ModesManager::SpritePtr ModesManager::ModesData::*picture;
  };
  using D = ModesManager::ModesData;
  // Mode 3 stops at the eleventh size and has no boss picture: with its boss recorded (by an imported save) neither
  // milestone picture applies.
  for (Case c :
       {Case{8, true, false, &D::selectedModeProgressionPassed}, Case{9, true, true, &D::selectedModeProgressionBoss},
        Case{3, true, true, &D::selectedModeProgression}, Case{10, false, false, &D::selectedModeProgression}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(mode(c.mode).isPassed, c.passed);
    EXPECT_EQ(mode(c.mode).finalBoss, c.boss);
    // The scene starts in mode 7, which is none of the cases, so every choice is a real change.
    // Mode 9 has both milestones, and the boss wins.
    modes().SelectMode(c.mode);
    EXPECT_EQ(modes().progressionImage->sprite, mode(c.mode).*c.picture);
  }
}

TEST_F(ModesTest, WithTheJapaneseVariantOnAChosenModeWearsItsJapaneseSetForTheRestOfTheScene) {
  // Mode 9 plays the toys and has the yokai as its Japanese variant; mode 8 has none.
  for (bool japanese : {false, true}) {
    SCOPED_TRACE(japanese ? "Japanese" : "not Japanese");
    runtime.prefs().SetInt("JapanOn", japanese ? 1 : 0);
    Load(8);
    const std::string set = japanese ? "yokai" : "toys";
    EXPECT_EQ(mode(9).selectedModeProgression->name(), "progression_toys_plain") << "a mode not chosen is left alone";
    // The variant's picture for mode 8's button goes on the button's face, never on its touch area.
    modes().button2 = mode(1).selectedModeProgression;
    modes().SelectMode(9);
    engine::GameObject* jpButton = runtime.scenes().activeScene()->root().FindDescendant("ModeButton8");
    EXPECT_EQ(jpButton->FindDescendant("Face")->GetComponent<engine::Image>()->sprite == modes().button2, japanese);
    EXPECT_EQ(jpButton->GetComponent<engine::Image>()->sprite, nullptr);
    // Leaving and coming back shows that the set worn by the mode lasts for the scene, not just
    // for the first choice.
    modes().SelectMode(8);
    modes().SelectMode(9);
    EXPECT_EQ(modes().progressionImage->sprite->name(), "progression_" + set + "_plain");
    // The sounds are indexed by size with Unu at 0, so index 4 is Cinci.
    EXPECT_EQ(AudioManager::Instance->brainRotSounds.at(4)->name(), set + "_Cinci");

    Play();
    // The eleventh size has to come first: once the boss is reached, the mode can no longer be
    // passed.
    Merge(FruitType::Unspe);
    EXPECT_EQ(modes().progressionImage->sprite->name(), "progression_" + set + "_passed");
    Merge(FruitType::Doispe);
    EXPECT_EQ(modes().progressionImage->sprite->name(), "progression_" + set + "_boss");
    // The keys outlast the scene. Left in place, the recorded boss would give the next round the
    // boss picture from the start and keep the mode from being passed.
    runtime.prefs().DeleteKey("ModesPassed9");
    runtime.prefs().DeleteKey("ModesBoss9");
  }
  // A scene that starts in the mode dresses it at once.
  runtime.scenes().LoadScene(kGameSceneIndex);
  // The last round left mode 9 chosen and the variant switched on, with both milestone keys
  // deleted, so the plain yokai picture is due.
  Frames(2);
  EXPECT_EQ(modes().progressionImage->sprite->name(), "progression_yokai_plain");
  EXPECT_EQ(AudioManager::Instance->brainRotSounds.at(4)->name(), "yokai_Cinci");
}

TEST_F(ModesTest, TheCustomModeBuildsTheStoredSetWhenChosenAndSaysItsSizesWithTheChosenVoices) {
  Load(7);
  int custom = 0;
  while (!mode(custom).isCustom) ++custom;
  BuildYourOwnManager& builder = *BuildYourOwnManager::Instance;
  ASSERT_FALSE(builder.allMenuComplete) << "the loader clears isCustomKey, so nothing builds the set at start";
  modes().SelectMode(custom);
  EXPECT_TRUE(builder.allMenuComplete);
  EXPECT_EQ(Stored("isCustomKey"), 1);
  EXPECT_FALSE(modes().parentProgression->activeSelf());
  EXPECT_TRUE(modes().parentProgressionCustom->activeSelf());
  // No character chosen yet: the mode says nothing rather than another set's names.
  EXPECT_EQ(AudioManager::Instance->brainRotSounds, std::vector<ModesManager::ClipPtr>(kFruitTypeCount));

  // The voices of the characters the player chose, for two sizes.
  auto voice = [](const char* name) {
    // 100 samples at 1000 a second last 0.1 seconds, the length expected at the end.
    return std::make_shared<engine::AudioClip>(name, std::vector<float>(100), 1000);
  };
  // Set while the custom mode is already on, so they are taken up only when it is chosen again.
  // That is why the test goes to mode 7 and back.
  builder.customSounds[2] = voice("hop");
  builder.customSounds[9] = voice("boing");
  modes().SelectMode(7);
  EXPECT_EQ(Stored("isCustomKey"), 0);
  EXPECT_TRUE(modes().parentProgression->activeSelf());
  modes().SelectMode(custom);
  const std::vector<ModesManager::ClipPtr>& said = AudioManager::Instance->brainRotSounds;
  // The list keeps one place for each size, so an index still means a size when only two have a
  // voice.
  ASSERT_EQ(said.size(), static_cast<size_t>(kFruitTypeCount));
  EXPECT_EQ(said[2], builder.customSounds[2]);
  EXPECT_EQ(said[9], builder.customSounds[9]);
  EXPECT_EQ(AudioManager::Instance->brainRotSoundLengths[2], 0.1f);
}

}  // namespace
}  // namespace game

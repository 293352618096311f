// The sound effects: which clip sounds for a drop, a merge, coins and a mode's per-size line,
// when the per-size clips wait, and the effects switch and an ad's muting.
#include "game/sound/AudioManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/economy/ModesManager.h"
#include "game/field/FruitManager.h"
#include "game/field/MergeManager.h"
#include "game/scenes/PieceTemplates.h"
#include "game/sound/AudioOnOff.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/game/ScratchPrefs.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

AudioClipPtr Clip(std::string name, float seconds = 0.2f) {
  return std::make_shared<engine::AudioClip>(std::move(name), std::vector<float>(static_cast<size_t>(seconds * 1000)), 1000);
}

std::string SizeClip(int size) { return "size" + std::to_string(size); }

// A per-size line of short clips "size0" .. "size12".
std::vector<AudioClipPtr> Line(float seconds = 0.3f) {
  std::vector<AudioClipPtr> line;
  for (int t = 0; t < kFruitTypeCount; ++t) line.push_back(Clip(SizeClip(t), seconds));
  return line;
}

// The audio manager on its source, with the effects switch beside it, in a scene of its own;
// merges and drops are announced here as the field would.
class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() : mixer(engine::Audio::UseRecordingMixer()) {
    engine::Log::SetConsoleEnabled(false);
    runtime.SetPrefs(scratchPrefs.Open());
    runtime.scenes().Register(1, "Sounds", [this](engine::Scene& s) {
      engine::GameObject* o = s.CreateObject("AudioManager");
      source = o->AddComponent<engine::AudioSource>();
      source->playOnAwake = false;
      sounds = o->AddComponent<AudioManager>();
      sounds->mergeSource = source;
      sounds->mergeClips = {Clip("merge1"), Clip("merge2")};
      sounds->dropSound = Clip("drop");
      sounds->coinSound = Clip("coin");
      sounds->coinsSound = Clip("coins");
      s.CreateObject("AudioOnOff")->AddComponent<AudioOnOff>()->sounds = source;
    });
  }
  ~AudioManagerTest() override {
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  void Load(int mode, std::vector<AudioClipPtr> line = Line()) {
    runtime.prefs().SetInt("Modes", mode);
    runtime.scenes().LoadScene(1);
    Frames(1);
    sounds->SetBRSounds(std::move(line));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.RunFrame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
  void Merge(int size) { MergeManager::onMergeProcessed.Raise(static_cast<FruitType>(size), engine::Vec2(0)); }

  // Plays whose clip name begins with `prefix`.
  std::vector<engine::SoundPlay> Plays(const std::string& prefix) const {
    std::vector<engine::SoundPlay> out;
    for (const engine::SoundPlay& p : mixer.plays())
      if (p.clip.starts_with(prefix)) out.push_back(p);
    return out;
  }
  // Runs frames until a new per-size clip sounds; returns the seconds that took, -1 if none.
  double SecondsUntilSizeClip(double limit = 5) {
    size_t before = Plays("size").size();
    double from = engine::Time::time();
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      Frames(1);
      if (Plays("size").size() > before) return engine::Time::time() - from;
    }
    return -1;
  }

  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  engine::RecordingMixer& mixer;
  engine::AudioSource* source = nullptr;
  AudioManager* sounds = nullptr;
};

TEST_F(AudioManagerTest, ADropAndTheCoinsPlayTheirClipsOnceOnTheEffectsSource) {
  Load(0);
  FruitManager::onDrop.Raise();
  sounds->PlayCoinSound();
  sounds->PlayCoinsSound();
  ASSERT_EQ(mixer.plays().size(), 3u);
  const char* expected[] = {"drop", "coin", "coins"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(mixer.plays()[i].clip, expected[i]);
    EXPECT_EQ(mixer.plays()[i].sourceName, "AudioManager");
    EXPECT_TRUE(mixer.plays()[i].oneShot);
  }
}

TEST_F(AudioManagerTest, MergeSoundsComeAtMostOnceATenthOfASecondAndUseEveryClip) {
  Load(0);
  Merge(2);
  Merge(3);
  Frames(1);
  Merge(4);
  EXPECT_EQ(Plays("merge").size(), 1u);
  Seconds(0.12);
  Merge(5);
  EXPECT_EQ(Plays("merge").size(), 2u);

  for (int i = 0; i < 40; ++i) {
    Seconds(0.12);
    Merge(1);
  }
  EXPECT_EQ(Plays("merge").size(), 42u);
  EXPECT_GT(mixer.Count("merge1"), 5);
  EXPECT_GT(mixer.Count("merge2"), 5);
}

TEST_F(AudioManagerTest, MergeSoundsRiseWithTheSizeUnlessTheModeSaysThatSizeInItsOwnVoice) {
  std::vector<AudioClipPtr> line = Line();
  line[5] = nullptr;  // this mode has no voice for size 5
  Load(7, line);
  struct Case {
    int size;
    float pitch;
  };
  for (Case c : {Case{4, 1.0f}, Case{5, AudioManager::MergePitch(FruitType::Sase)}, Case{12, 1.0f}}) {
    Merge(c.size);
    EXPECT_FLOAT_EQ(Plays("merge").back().pitch, c.pitch) << "size " << c.size;
    Seconds(0.12);
  }
  runtime.scenes().UnloadAll();
  mixer.Clear();
  Load(3);  // an early mode has no voices at all
  float last = 0;
  for (int size = 1; size <= 10; ++size) {
    Merge(size);
    float pitch = Plays("merge").back().pitch;
    EXPECT_GT(pitch, last) << "size " << size;
    last = pitch;
    Seconds(0.12);
  }
  EXPECT_FLOAT_EQ(source->volume, 1.0f) << "the pitch goes with each play, the source is shared";
}

TEST_F(AudioManagerTest, WithoutMergeClipsAMergeStillSaysItsSize) {
  Load(7);
  sounds->mergeClips.clear();
  Merge(3);
  EXPECT_TRUE(Plays("merge").empty());
  EXPECT_GT(SecondsUntilSizeClip(), 0);
}

TEST_F(AudioManagerTest, EverySizeSaysItsOwnClipHalfASecondAfterItsMerge) {
  Load(7);
  for (int size = 0; size < kFruitTypeCount; ++size) {
    Merge(size);
    EXPECT_NEAR(SecondsUntilSizeClip(), 0.5, kFrame + 1e-3) << "size " << size;
    EXPECT_EQ(Plays("size").back().clip, SizeClip(size));
    // A short clip holds the next one back for a second; let that pass.
    Seconds(1.05);
  }
  EXPECT_EQ(Plays("size").size(), static_cast<size_t>(kFruitTypeCount));
}

struct BurstCase {
  const char* name;
  std::vector<int> reported;  // one merge a frame
  int said;                   // the one size clip that sounds
  int timedFrom;              // the merge it follows by the normal wait
};

class BurstTest : public AudioManagerTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, ABurstOfMergesSaysOneClip) {
  const BurstCase& c = GetParam();
  Load(7);
  std::vector<double> mergedAt;
  for (int size : c.reported) {
    Merge(size);
    mergedAt.push_back(engine::Time::time());
    Frames(1);
  }
  Seconds(2);
  std::vector<engine::SoundPlay> said = Plays("size");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].clip, SizeClip(c.said));
  EXPECT_NEAR(said[0].time - mergedAt[static_cast<size_t>(c.timedFrom)], 0.5, kFrame + 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Sounds, BurstTest,
                         ::testing::Values(BurstCase{"BiggestWins", {3, 5, 4}, 5, 1},
                                           BurstCase{"AnEqualSizeKeepsTheFirstTimer", {5, 5}, 5, 0},
                                           // Unu: the pair ended the line of sizes.
                                           BurstCase{"TheEndOfTheLineAlwaysStartsOver", {9, 0}, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, EarlyModesAndMissingClipsSayNothing) {
  Load(6);
  Merge(4);
  EXPECT_EQ(SecondsUntilSizeClip(2), -1);

  std::vector<AudioClipPtr> gappy = Line(3.0f);
  gappy[2] = nullptr;
  gappy.resize(5);
  sounds->SetBRSounds(gappy);
  EXPECT_EQ(sounds->brainRotSoundLengths, (std::vector<float>{3, 3, 0, 3, 3}));
  runtime.prefs().SetInt("Modes", 7);
  ModesManager::onModeChange.Raise();
  // A present clip this long would hold the next one back for 2.4 s; a missing one holds it
  // back for the configured second.
  auto expectSilentTriggerFor = [&](int size) {
    Merge(size);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(sounds->delayDuration, 1.0f) << "size " << size;
    Seconds(1.1);
  };
  expectSilentTriggerFor(2);
  expectSilentTriggerFor(8);
  sounds->SetBRSounds({});
  expectSilentTriggerFor(3);
  EXPECT_TRUE(Plays("size").empty());
}

struct HoldCase {
  const char* name;
  int mode;
  float clipSeconds;
  double nextWaits;
};

class HoldTest : public AudioManagerTest, public ::testing::WithParamInterface<HoldCase> {};

// The clip of size 3 sounds; a merge right after it waits, then the wait is back to normal.
TEST_P(HoldTest, AClipHoldsTheNextOneBack) {
  const HoldCase& c = GetParam();
  std::vector<AudioClipPtr> line = Line();
  line[3] = Clip(SizeClip(3), c.clipSeconds);
  Load(c.mode, line);
  Merge(3);
  ASSERT_GT(SecondsUntilSizeClip(), 0);
  Merge(4);
  EXPECT_NEAR(SecondsUntilSizeClip(), c.nextWaits, kFrame + 1e-3);
  Seconds(1.05);
  Merge(5);
  EXPECT_NEAR(SecondsUntilSizeClip(), 0.5, kFrame + 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Sounds, HoldTest,
                         ::testing::Values(HoldCase{"ShortClip", 7, 1.0f, 1.0}, HoldCase{"LongClip", 7, 3.0f, 2.4},
                                           HoldCase{"LongClipInModeTwentyFive", 25, 3.0f, 1.0},
                                           HoldCase{"LongerClipInModeTwentyFive", 25, 4.0f, 3.2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwitchCase {
  const char* name;
  int soundOn;
  bool mutedBefore, mutedDuringAd, mutedAfter;
};

class SwitchTest : public AudioManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

// A drop, a merge, a per-size clip and a coin before an ad, during it and after it.
TEST_P(SwitchTest, TheEffectsSwitchAndAnAdDecideWhatIsHeard) {
  const SwitchCase& c = GetParam();
  runtime.prefs().SetInt("SoundOn", c.soundOn);
  Load(7);
  auto playAll = [&] {
    size_t before = mixer.plays().size();
    FruitManager::onDrop.Raise();
    Merge(3);
    sounds->PlayCoinSound();
    Seconds(1.6);
    std::vector<engine::SoundPlay> plays(mixer.plays().begin() + static_cast<long>(before), mixer.plays().end());
    EXPECT_EQ(plays.size(), 4u);
    return plays;
  };
  auto expectMuted = [](const std::vector<engine::SoundPlay>& plays, bool muted, const char* when) {
    for (const engine::SoundPlay& p : plays) EXPECT_EQ(p.muted, muted) << p.clip << " " << when;
  };
  expectMuted(playAll(), c.mutedBefore, "before the ad");
  AudioOnOff::Instance->MuteAllMusic();
  expectMuted(playAll(), c.mutedDuringAd, "during the ad");
  AudioOnOff::Instance->UnMuteAllMusic();
  expectMuted(playAll(), c.mutedAfter, "after the ad");
}

INSTANTIATE_TEST_SUITE_P(Sounds, SwitchTest,
                         ::testing::Values(SwitchCase{"SoundOn", 1, false, true, false},
                                           SwitchCase{"SoundOff", 0, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The real game scene: the mode's voice line is installed and a drop and a merge sound.
class GameSoundsTest : public GameSceneTest {
 protected:
  GameSoundsTest() : mixer(engine::Audio::UseRecordingMixer()) {}
  engine::RecordingMixer& mixer;
};

TEST_F(GameSoundsTest, ADropAndAMergeInModeSevenSoundWithTheModesVoiceLine) {
  Load(7);
  Play();
  const std::string set = Assets().content.modes[7].set;
  ASSERT_EQ(AudioManager::Instance->brainRotSounds.size(), static_cast<size_t>(kFruitTypeCount));
  field().MouseUpCallback();
  EXPECT_EQ(mixer.Count("drop"), 1);

  float r = RadiusOf(FruitType::Doi);
  Place(FruitType::Doi, {-1.5f, FloorY() + r});
  Place(FruitType::Doi, {-1.5f + 0.1f, FloorY() + 3 * r + 0.05f});
  ASSERT_TRUE(FramesUntil([&] { return mixer.Count(set + "_Trei") == 1; }, 3));
  int mergeSounds = mixer.Count("merge1") + mixer.Count("merge2") + mixer.Count("merge3");
  EXPECT_EQ(mergeSounds, 1);
}

// The game scene with a catalogue of one character per size (the garden's pieces, each with a voice of its own), which
// a player has built into a set.
class CustomVoicesTest : public GameSceneTest {
 protected:
  CustomVoicesTest()
      : GameSceneTest([this](engine::Scene& s) {
          BuildGameScene(s, Assets());
          engine::GameObject* parent = s.CreateObject("CustomParent");
          parent->SetActive(false);
          auto* builder = engine::FindObjectOfType<BuildYourOwnManager>();
          builder->customParent = parent;
          const std::vector<Fruit*>& garden = Assets().pieces.Set("garden");
          for (int size = 0; size < kFruitTypeCount; ++size) {
            auto entry = std::make_shared<BuildYourOwnManager::WobbinsData>();
            entry->prefap = garden[static_cast<size_t>(size)]->gameObject();
            entry->brainRotSound = voices_.emplace_back(std::make_shared<engine::AudioClip>(
                "voice" + std::to_string(size), std::vector<float>(300), 1000));
            BuildYourOwnManager::BuildMenu slot;
            slot.menuList = {entry};
            builder->buildMenus.push_back(std::move(slot));
          }
        }),
        mixer(engine::Audio::UseRecordingMixer()) {}
  engine::RecordingMixer& mixer;

 private:
  std::vector<AudioClipPtr> voices_;
};

TEST_F(CustomVoicesTest, TheCustomModeSaysEachSizeWithTheVoiceOfTheCharacterChosenForIt) {
  Load(7);
  int custom = 0;
  while (!ModesManager::Instance->modesData[static_cast<size_t>(custom)].isCustom) ++custom;
  BuildYourOwnManager& builder = *BuildYourOwnManager::Instance;
  // Trei speaks with the voice of the character made for size 8, and every other size with its own.
  for (int slot = 0; slot < kFruitTypeCount; ++slot) builder.ChooseWobbin(slot, slot == 2 ? 8 : slot);
  ModesManager::Instance->SelectMode(custom);
  Play();

  float r = RadiusOf(FruitType::Doi);
  Place(FruitType::Doi, {-1.5f, FloorY() + r});
  Place(FruitType::Doi, {-1.4f, FloorY() + 3 * r + 0.05f});
  ASSERT_TRUE(FramesUntil([&] { return mixer.Count("voice8") == 1; }, 3));
  EXPECT_EQ(mixer.Count("voice2"), 0);
  EXPECT_EQ(mixer.Count("wobbins_Trei"), 0) << "the custom mode's own set is silent";
}

}  // namespace
}  // namespace game

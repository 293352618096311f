/*
 * Checks how audio sources start, stop, mute and keep time, how clips supply their samples, and
 * what a mixdown of several sounds contains. Most tests play through a recording mixer that notes
 * each accepted play, and advance frames to move playback along. The last one renders actual
 * samples and compares single positions in the result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixdownMixer.h"
#include "engine/audio/RecordingMixer.h"
#include "tests/engine/CoreFixture.h"

namespace engine {
namespace {

class AudioSourceTest : public CoreTest {
 protected:
  // A silent clip of the given length at 1 kHz.
  static std::shared_ptr<const AudioClip> Clip(std::string name, float seconds) {
    // At 1000 samples per second a clip of 0.5 s holds 500 zero samples.
    return std::make_shared<AudioClip>(std::move(name), std::vector<float>(static_cast<size_t>(seconds * 1000)), 1000);
  }
  AudioSource* MakeSource(std::string name) {
    auto* s = Make(std::move(name))->AddComponent<AudioSource>();
    // Turned off so that only plays a test asks for are recorded.
    s->playOnAwake = false;
    return s;
  }

  // Installed while the fixture is constructed, before a test body makes its sources.
  RecordingMixer& mixer = Audio::UseRecordingMixer();
};

TEST_F(AudioSourceTest, EveryPlayIsRecordedWithItsSourceFrameAndMuting) {
  AudioSource* effects = MakeSource("Effects");
  effects->volume = 0.5f;
  auto merge = Clip("merge", 0.3f);
  Frames(2);
  effects->PlayOneShot(merge);
  effects->mute = true;
  effects->PlayOneShot(merge, 0.5f);
  effects->clip = Clip("drop", 0.2f);
  effects->Play();
  effects->PlayOneShot(nullptr);  // refused with a warning, nothing recorded

  ASSERT_EQ(mixer.plays().size(), 3u);
  const SoundPlay& first = mixer.plays()[0];
  EXPECT_EQ(first.clip, "merge");
  // Two frames ran before the first play.
  EXPECT_EQ(first.frame, 2u);
  EXPECT_EQ(first.source, effects->gameObject());
  EXPECT_EQ(first.sourceName, "Effects");
  EXPECT_TRUE(first.oneShot);
  EXPECT_FALSE(first.muted);
  EXPECT_FLOAT_EQ(first.volume, 0.5f);
  EXPECT_TRUE(mixer.plays()[1].muted);
  // The recorded volume is the source's times the one-shot's, 0.5 * 0.5, and muting does not turn
  // it to zero.
  EXPECT_FLOAT_EQ(mixer.plays()[1].volume, 0.25f);
  EXPECT_FALSE(mixer.plays()[2].oneShot);
  EXPECT_EQ(mixer.Count("merge"), 2);
}

TEST_F(AudioSourceTest, TheOwnClipPlaysOutOnRealTimeOrLoops) {
  AudioSource* music = MakeSource("BgMusic");
  music->clip = Clip("theme", 0.5f);
  music->Play();
  runtime.clock().timeScale = 0;  // an advertisement freezes the game, not the sound
  // Twenty frames of 0.02 s reach 0.4 s; six more reach 0.52 s, past the clip's 0.5 s end.
  Frames(20, 0.02f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.4f, 1e-4f);
  Frames(6, 0.02f);
  EXPECT_FALSE(music->isPlaying());

  music->loop = true;
  music->Play();
  Frames(30, 0.02f);
  EXPECT_TRUE(music->isPlaying());
  // Thirty frames are 0.6 s, which wraps once around the 0.5 s clip and leaves 0.1 s.
  EXPECT_NEAR(music->time(), 0.1f, 1e-4f);

  music->Pause();
  EXPECT_FALSE(music->isPlaying());
  // Time passes while paused, yet the position must still be 0.1 s after UnPause.
  Frames(5, 0.02f);
  music->UnPause();
  EXPECT_NEAR(music->time(), 0.1f, 1e-4f);
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  // Only the two Play calls count; looping round and UnPause add no record.
  EXPECT_EQ(mixer.Count("theme"), 2);
}

TEST(AudioClipTest, ADescribedClipKnowsItsLengthAtOnceAndRendersItsSamplesOnceWhenFirstAsked) {
  int renders = 0;
  // The length comes from the described 500 samples at 1000 per second, so it is known without
  // running the function.
  AudioClip clip("described", 500, 1000, [&renders] {
    ++renders;
    return std::vector<float>(500, 0.25f);
  });
  EXPECT_FLOAT_EQ(clip.length(), 0.5f);
  EXPECT_EQ(renders, 0);
  EXPECT_EQ(clip.samples(), std::vector<float>(500, 0.25f));
  EXPECT_EQ(clip.samples().size(), 500u);
  // Two calls to samples() share one rendering.
  EXPECT_EQ(renders, 1);

  // Rendered samples that disagree with the description are cut or padded to the described length.
  Log::SetConsoleEnabled(false);
  AudioClip shorter("shorter", 4, 1000, [] { return std::vector<float>{0.5f, 0.5f}; });
  EXPECT_EQ(shorter.samples(), (std::vector<float>{0.5f, 0.5f, 0, 0}));
  AudioClip longer("longer", 1, 1000, [] { return std::vector<float>{0.5f, 0.5f}; });
  EXPECT_EQ(longer.samples(), std::vector<float>{0.5f});
  Log::SetConsoleEnabled(true);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndADisabledSourceStaysQuiet) {
  LogCapture log;
  GameObject* o = Make("Loop");
  // Deactivated before the source is added, so play on awake cannot start it while the clip is
  // being set.
  o->SetActive(false);
  auto* source = o->AddComponent<AudioSource>();
  source->clip = Clip("orange", 1);
  source->Play();
  source->PlayOneShot(Clip("coin", 0.1f));
  EXPECT_TRUE(mixer.plays().empty());
  EXPECT_TRUE(log.Contains("Play on the disabled audio source of Loop ignored"));
  EXPECT_TRUE(log.Contains("PlayOneShot on the disabled audio source of Loop ignored"));

  o->SetActive(true);  // play on awake
  EXPECT_TRUE(source->isPlaying());
  // The refused Play was not held back for later: only the start on enabling is recorded.
  EXPECT_EQ(mixer.Count("orange"), 1);
  o->SetActive(false);
  EXPECT_FALSE(source->isPlaying());

  // A copy of a playing source starts stopped.
  o->SetActive(true);
  // With play on awake still set, the copy could start by itself and hide whether the playing
  // state was copied.
  source->playOnAwake = false;
  GameObject* copy = Instantiate(*o);
  EXPECT_FALSE(copy->GetComponent<AudioSource>()->isPlaying());
}


// A rendering mixer sums what sounds at the source's volume, silent while muted, and a one-shot's
// pitch plays it faster and higher.
TEST(MixdownMixerTest, SumsTheSoundsAtTheirVolumesAndPitchesAndSilencesAMutedSource) {
  Runtime runtime;
  auto owned = std::make_unique<MixdownMixer>();
  // The reference is taken before the runtime takes ownership, and is used for Render at the end.
  MixdownMixer& mixer = *owned;
  runtime.SetMixer(std::move(owned));
  runtime.scenes().Register(0, "Main", [](Scene&) {});
  runtime.scenes().LoadScene(0);
  auto* source = runtime.scenes().activeScene()->CreateObject("Effects")->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->volume = 0.5f;
  auto ones = std::make_shared<AudioClip>("ones", std::vector<float>(100, 1.0f), 1000);  // 0.1 s of 1
  source->PlayOneShot(ones);
  // At volume 1 and pitch 2 the 100 samples last 50 ms instead of 100 ms.
  source->PlayOneShot(ones, 1, 2);
  for (int i = 0; i < 10; ++i) runtime.RunFrame(0.05f);  // to 0.5 s
  source->mute = true;
  // Muting comes before this frame, so the next one-shot starts at 0.55 s on a source already
  // muted.
  runtime.RunFrame(0.05f);
  source->PlayOneShot(ones);
  // At 1000 samples per second an index is a time in milliseconds. Index 10 has both sounds, 0.5 +
  // 0.5; index 70 only the slower one; index 150 neither; and index 600 falls inside the muted
  // one-shot, which would otherwise give 0.5.
  Mixdown heard = mixer.Render(0.8, 1000);
  ASSERT_EQ(heard.mix.size(), 800u);
  EXPECT_FLOAT_EQ(heard.mix[10], 1.0f) << "both at half volume";
  EXPECT_FLOAT_EQ(heard.mix[70], 0.5f) << "the one an octave up is over after half the time";
  EXPECT_FLOAT_EQ(heard.mix[150], 0.0f);
  EXPECT_FLOAT_EQ(heard.mix[600], 0.0f) << "muted";
  // With a single source, its own track and the full mix must be identical.
  EXPECT_EQ(heard.bySource.at("Effects"), heard.mix);
}

}  // namespace
}  // namespace engine

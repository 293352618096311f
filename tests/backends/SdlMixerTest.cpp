// SDL2_mixer behind the engine's Mixer, on SDL's dummy audio driver so no sound card is needed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/sdl/SdlMixer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/CoreFixture.h"

namespace backends {
namespace {

// Each test gets a freshly opened SdlMixer installed as the engine's mixer, plus one source to
// play through. The assertions ask the mixer how many voices it holds for that source, so no audio
// has to be captured.
class SdlMixerTest : public engine::CoreTest {
 protected:
  void SetUp() override {
    // SDL reads this variable when it starts audio, so it has to be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto opened = SdlMixer::Open(error);
    unsetenv("SDL_AUDIODRIVER");
    if (!opened) GTEST_SKIP() << error;
    // The raw pointer is taken before ownership moves to Audio on the next line; afterwards opened
    // is empty.
    mixer = opened.get();
    engine::Audio::SetMixer(std::move(opened));
    source = Make("Effects")->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
  }

  static std::shared_ptr<const engine::AudioClip> Tone(float seconds, int rate = 22050) {
    // Five seconds at the default rate make 5 * 22050 = 110250 samples, long enough that no voice
    // runs out during a test.
    std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.25f);
    return std::make_shared<engine::AudioClip>("tone", std::move(samples), rate);
  }

  SdlMixer* mixer = nullptr;
  engine::AudioSource* source = nullptr;
};

TEST_F(SdlMixerTest, ClipAndOneShotsSoundUntilTheSourceStops) {
  source->clip = Tone(5);
  source->loop = true;
  source->Play();
  source->PlayOneShot(Tone(5, 8000));
  source->PlayOneShot(Tone(5, 48000), 0.5f);
  // One voice for the looping clip and one for each one-shot.
  EXPECT_EQ(mixer->SoundingCount(*source), 3);
  source->mute = true;  // muted sources keep playing, silently
  Frames(1);
  EXPECT_EQ(mixer->SoundingCount(*source), 3);
  source->Stop();
  EXPECT_EQ(mixer->SoundingCount(*source), 0);
}

TEST_F(SdlMixerTest, ADisabledSourceGoesQuiet) {
  source->clip = Tone(5);
  source->Play();
  ASSERT_EQ(mixer->SoundingCount(*source), 1);
  source->gameObject()->SetActive(false);
  // No frame runs in between, so deactivating the object must silence it at once.
  EXPECT_EQ(mixer->SoundingCount(*source), 0);
}

TEST_F(SdlMixerTest, ReplayingTheClipRestartsItOnOneVoice) {
  source->clip = Tone(5);
  source->Play();
  source->Play();
  EXPECT_EQ(mixer->SoundingCount(*source), 1);
}

}  // namespace
}  // namespace backends

// The synthesised sounds: sane samples, voices that grow with the pieces, a loop without a seam,
// and lengths known before any sample is rendered (the game times itself by them headless).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/scenes/MenuMusic.h"
#include "game/sound/Synth.h"

namespace game::synth {
namespace {

float Peak(const engine::AudioClip& clip) {
  float peak = 0;
  for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(SynthTest, EveryClipIsAudibleAndStaysInRange) {
  std::vector<Clip> clips = {Drop(), Coin(), Coins(), MakeMenuMusic()};
  for (const Clip& c : Merges()) clips.push_back(c);
  for (const Clip& c : Voices("garden")) clips.push_back(c);
  for (const Clip& clip : clips) {
    SCOPED_TRACE(clip->name());
    ASSERT_FALSE(clip->samples().empty());
    EXPECT_EQ(clip->sampleRate(), kSampleRate);
    for (float s : clip->samples()) ASSERT_TRUE(std::isfinite(s) && std::abs(s) <= 1.0f);
    EXPECT_GT(Peak(*clip), 0.1f);
  }
}

TEST(SynthTest, EveryClipIsAsLongBeforeItIsRenderedAsItsRenderedSamplesAre) {
  std::vector<Clip> clips = {Drop(), Coin(), Coins(), SpendLoop(), ObjectRevealed(), AreaComplete(), MakeMenuMusic(),
                             Voice("Pip", FruitType::Opt, 3)};
  for (const Clip& c : Merges()) clips.push_back(c);
  for (const Clip& c : Voices("garden")) clips.push_back(c);
  for (const Clip& clip : clips) {
    SCOPED_TRACE(clip->name());
    float described = clip->length();
    EXPECT_GT(described, 0.1f);
    EXPECT_EQ(static_cast<float>(clip->samples().size()) / static_cast<float>(clip->sampleRate()), described);
  }
}

TEST(SynthTest, VoicesGetLongerWithSizeAndDifferBetweenSets) {
  std::vector<Clip> garden = Voices("garden");
  ASSERT_EQ(garden.size(), static_cast<size_t>(kFruitTypeCount));
  for (int size = 1; size < kFruitTypeCount; ++size)
    EXPECT_GT(garden[static_cast<size_t>(size)]->length(), garden[static_cast<size_t>(size - 1)]->length());
  EXPECT_EQ(garden[9]->name(), "garden_Zece");
  EXPECT_EQ(Voices("garden")[4]->samples(), garden[4]->samples());  // the same every start
  EXPECT_NE(Voices("monsters")[4]->samples(), garden[4]->samples());
}

TEST(SynthTest, TheMenuMusicLoopsWithoutAClick) {
  Clip music = MakeMenuMusic();
  const std::vector<float>& s = music->samples();
  EXPECT_GT(music->length(), 8.0f);
  float largestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
  // Going round from the last sample to the first is no bigger a step than the tune makes itself.
  EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
}

}  // namespace
}  // namespace game::synth

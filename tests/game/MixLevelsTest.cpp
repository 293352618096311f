// What a player hears: a minute of a match played by a simple bot, from the start of the app,
// rendered through a mixer that sums every source as the device does. Nothing may clip, and the
// music sits under the effects, audible: 6 to 12 dB below them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/MixdownMixer.h"
#include "engine/core/Random.h"
#include "game/field/Fruit.h"
#include "game/field/FruitManager.h"
#include "game/match/GameManager.h"
#include "game/shell/UIManager.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

constexpr int kRate = 22050;
// Loudness is measured over windows of this many seconds.
constexpr double kWindow = 0.05;

double Peak(const std::vector<float>& s) {
  double peak = 0;
  for (float v : s) peak = std::max(peak, static_cast<double>(std::abs(v)));
  return peak;
}

// The loudness of the windows in which something sounds (quieter than -60 dB full scale counts
// as silence), in dB full scale.
double LevelWhileSounding(const std::vector<float>& s) {
  auto window = static_cast<size_t>(kWindow * kRate);
  double energy = 0;
  size_t counted = 0;
  for (size_t start = 0; start + window <= s.size(); start += window) {
    double sum = 0;
    for (size_t i = start; i < start + window; ++i) sum += static_cast<double>(s[i]) * s[i];
    if (sum / static_cast<double>(window) < 1e-6) continue;
    energy += sum;
    counted += window;
  }
  return counted ? 10 * std::log10(energy / static_cast<double>(counted)) : -200;
}

class MixLevelsTest : public ShellTest {
 protected:
  // Drops the held piece at a column of its own choosing whenever the dropper holds one, and
  // plays again when a match is lost.
  void PlayFor(double seconds) {
    engine::Rng columns(3);
    double until = engine::Time::unscaledTime() + seconds;
    while (engine::Time::unscaledTime() < until) {
      GameManager* game = GameManager::instance;
      FruitManager* field = FruitManager::Instance;
      if (game && game->gameState == GameState::Menu && UIManager::Instance) UIManager::Instance->PlayButtonCallback();
      if (game && game->gameState == GameState::Gameover && UIManager::Instance && Shown(UIPanels::Failed) &&
          Alpha(UIPanels::Failed) >= 1)
        UIManager::Instance->NextButtonCallback();
      if (field && field->InputAccepted() && field->currentFruit.Get()) {
        float x = columns.Range(-2.2f, 2.2f);
        field->transform()->SetPosition(engine::Vec3(x, field->transform()->position().y, 0));
        FruitManager::cloudxPos = engine::Vec2(field->transform()->position());
        field->MouseUpCallback();
      }
      Frames(1);
    }
  }
};

TEST_F(MixLevelsTest, AMinuteOfPlayNeverClipsAndTheMusicSitsSixToTwelveDecibelsUnderTheEffects) {
  auto owned = std::make_unique<engine::MixdownMixer>();
  engine::MixdownMixer& mixer = *owned;
  runtime.SetMixer(std::move(owned));
  runtime.scenes().LoadScene(kLoaderSceneIndex);
  PlayFor(60);
  engine::Mixdown heard = mixer.Render(60, kRate);

  ASSERT_TRUE(heard.bySource.contains("BgMusic"));
  ASSERT_TRUE(heard.bySource.contains("AudioManager"));
  double music = LevelWhileSounding(heard.bySource["BgMusic"]);
  double effects = LevelWhileSounding(heard.bySource["AudioManager"]);
  EXPECT_GT(music, -40) << "the music plays";
  EXPECT_GT(effects, -40) << "and so do the effects";
  EXPECT_GE(effects - music, 6) << "music " << music << " dB, effects " << effects << " dB";
  EXPECT_LE(effects - music, 12) << "music " << music << " dB, effects " << effects << " dB";
  EXPECT_LT(Peak(heard.mix), 1.0) << "the loudest moment stays below full scale";
}

}  // namespace
}  // namespace game

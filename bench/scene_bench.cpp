// Start-up and scene loads as a headless run pays for them: reading the content and building
// every scene's assets (what runs before the first frame), and a load of the game scene once
// those assets exist (what Play again and Home pay every time, behind their fade).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "game/core/SceneIds.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class HeadlessGame {
 public:
  HeadlessGame() : path_(std::filesystem::temp_directory_path() / ("mergedrop-scene-bench-" + std::to_string(getpid()) + ".db")) {
    engine::Log::SetConsoleEnabled(false);
    engine::Audio::UseRecordingMixer();
    std::filesystem::remove(path_);
    runtime_.SetPrefs(std::make_unique<engine::PrefsStore>(path_));
  }
  ~HeadlessGame() {
    runtime_.scenes().UnloadAll();
    std::filesystem::remove(path_);
  }
  bool Register() {
    std::string error;
    return game::RegisterScenes(runtime_.scenes(), error);
  }
  engine::Runtime& runtime() { return runtime_; }

 private:
  std::filesystem::path path_;
  engine::Runtime runtime_{1};
};

// Content read and checked, every scene's assets made.
void BM_StartUpAssets(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessGame game;
    if (!game.Register()) state.SkipWithError("the content does not load");
  }
}
BENCHMARK(BM_StartUpAssets)->Unit(benchmark::kMillisecond);

// The game scene built again from the assets it already has, and its first frame run.
void BM_GameSceneLoad(benchmark::State& state) {
  HeadlessGame game;
  if (!game.Register()) {
    state.SkipWithError("the content does not load");
    return;
  }
  engine::Runtime& runtime = game.runtime();
  runtime.scenes().LoadScene(game::kGameSceneIndex);
  runtime.RunFrame(kFrame);
  for (auto _ : state) {
    runtime.scenes().LoadScene(game::kGameSceneIndex);
    runtime.RunFrame(kFrame);
  }
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

// A whole frame of the game scene drawn through the OpenGL renderer into an offscreen window:
// 120 pieces of every size in the container with the interface on top, in the flat and the 3D
// presentation, at the 540 x 960 window and at 1080 x 1920. Reported: the frame's time and its
// share of the 16.7 ms a 60 Hz frame may take (update and drawing, GPU work waited for), and the
// CPU time the whole process spent on it.
//
// MERGEDROP_BENCH_SHOTS=DIR also saves each measured frame as DIR/<name>.png, so the picture
// being timed can be looked at.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/SdlDisplay.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "game/field/Fruit.h"
#include "game/field/FruitManager.h"
#include "game/match/GameManager.h"
#include "game/scenes/GameScene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kPieces = 120;
// Modes with all thirteen sizes: "Wobbins" (flat) and "Toy Box" (3D).
constexpr int kFlatMode = 7;
constexpr int kMode3D = 9;

const game::GameAssets& Assets() {
  static const game::GameAssets assets(game::LoadGameContent(game::ContentDirectory()));
  return assets;
}

class RenderedField {
 public:
  enum class Layout { Packed, Pile };

  RenderedField(int width, int height, bool is3D, Layout layout)
      : path_(std::filesystem::temp_directory_path() / ("mergedrop-render-bench-" + std::to_string(getpid()) + ".db")) {
    engine::Log::SetConsoleEnabled(false);
    backends::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.allowOffscreen = true;
    options.fixedFrameSeconds = kFrame;
    display_ = backends::SdlDisplay::Open(options, error_);
    if (!display_) return;
    std::filesystem::remove(path_);
    runtime_.SetPrefs(std::make_unique<engine::PrefsStore>(path_));
    runtime_.scenes().Register(game::kGameSceneIndex, game::kGameSceneName,
                               [](engine::Scene& s) { game::BuildGameScene(s, Assets()); });
    runtime_.scenes().LoadScene(game::kGameSceneIndex);
    Frames(2);
    game::GameManager::instance->SetGameState();
    Frames(1);
    int mode = is3D ? kMode3D : kFlatMode;
    field().ChangeMode(mode, is3D, false);
    if (is3D) Present3D();
    if (layout == Layout::Packed) Pack();
    else Pile();
    Frames(30);
    runtime_.SetDrawHook([this] { display_->Present(); });
  }
  ~RenderedField() {
    runtime_.scenes().UnloadAll();
    std::filesystem::remove(path_);
  }

  bool ok() const { return display_ != nullptr; }
  const std::string& error() const { return error_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_.RunFrame(kFrame);
  }
  void DrawnFrame() {
    runtime_.RunFrame(kFrame);
    display_->Finish();
  }
  void SaveShot(const std::string& name) {
    if (const char* dir = std::getenv("MERGEDROP_BENCH_SHOTS")) display_->SaveScreenshot(std::string(dir) + "/" + name + ".png");
  }

 private:
  game::FruitManager& field() { return *game::FruitManager::Instance; }

  // The 3D presentation as the modes and the camera set it: perspective from a little above,
  // two samples of anti-aliasing and the post effect.
  void Present3D() {
    engine::Camera* camera = engine::Camera::main();
    camera->orthographic = false;
    camera->transform()->SetPosition({0, 1, -11});
    camera->transform()->SetRotation(engine::EulerDegrees(7, 0, 0));
    camera->gameObject()->AddComponent<engine::PostProcessLayer>();
    runtime_.scenes().activeScene()->CreateObject("PostVolume")->AddComponent<engine::PostProcessVolume>();
    engine::RenderSettings::SetAntiAliasing(2);
  }

  // 120 pieces held still in rows from the floor up, every size once and the rest small ones as
  // in a real match, packed a little tighter than touching (more than fits on screen does not).
  void Pack() {
    const auto& prefabs = field().fruitPrefabs;
    const game::PieceBodyContent& body = Assets().content.body;
    float x = -2.4f, y = Assets().content.scene.floorY, rowHeight = 0;
    for (int i = 0; i < kPieces; ++i) {
      auto size = static_cast<size_t>(i < static_cast<int>(prefabs.size()) ? prefabs.size() - 1 - static_cast<size_t>(i) : static_cast<size_t>(i % 4));
      float d = 2 * body.Radius(static_cast<game::FruitType>(size)) * 0.85f;
      if (x + d > 2.4f) {
        x = -2.4f;
        y += rowHeight;
        rowHeight = 0;
      }
      engine::Vec2 at(x + d / 2, y + d / 2);
      game::Fruit* piece = field().GetFruitFromPool(prefabs[size], at);
      piece->transform()->SetPosition({at, 0});
      piece->EnablePhysics(false);
      x += d;
      rowHeight = std::max(rowHeight, d);
    }
  }

  // One piece of every size dropped largest first and left to settle: a late match's field.
  void Pile() {
    const auto& prefabs = field().fruitPrefabs;
    for (size_t i = 0; i < prefabs.size(); ++i) {
      size_t size = prefabs.size() - 1 - i;
      engine::Vec2 at((i % 2 == 0 ? -1.0f : 1.0f) * (0.3f + 0.15f * static_cast<float>(i % 5)), 3.0f);
      game::Fruit* piece = field().GetFruitFromPool(prefabs[size], at);
      piece->transform()->SetPosition({at, 0});
      piece->EnablePhysics(true);
      Frames(25);
    }
    Frames(240);
  }

  std::filesystem::path path_;
  engine::Runtime runtime_{3};
  std::unique_ptr<backends::SdlDisplay> display_;
  std::string error_;
};

// CPU time of the whole process, the software GL driver's drawing threads included: on a busy
// machine it says more about the work a frame takes than the wall time does.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void MeasureFrames(benchmark::State& state, RenderedField::Layout layout, const std::string& shot) {
  int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  bool is3D = state.range(2) != 0;
  RenderedField field(width, height, is3D, layout);
  if (!field.ok()) {
    state.SkipWithError(("no display: " + field.error()).c_str());
    return;
  }
  // Textures are painted and uploaded on the first drawn frame, and the GL driver builds its
  // shader variants over the first few: none of that is the steady frame.
  for (int i = 0; i < 30; ++i) field.DrawnFrame();
  double totalMs = 0;
  double cpuStartMs = ProcessCpuMs();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    field.DrawnFrame();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  double frameMs = totalMs / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frameMs;
  state.counters["frame_cpu_ms"] = (ProcessCpuMs() - cpuStartMs) / static_cast<double>(state.iterations());
  state.counters["budget_share"] = frameMs / kBudgetMs;
  field.SaveShot(shot + (is3D ? "3d_" : "2d_") + std::to_string(width) + "x" + std::to_string(height));
}

void BM_FullFrame(benchmark::State& state) { MeasureFrames(state, RenderedField::Layout::Packed, "full"); }
BENCHMARK(BM_FullFrame)
    ->ArgNames({"w", "h", "3d"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// For comparison: the thirteen sizes settled in a pile, one of each.
void BM_PileFrame(benchmark::State& state) { MeasureFrames(state, RenderedField::Layout::Pile, "pile"); }
BENCHMARK(BM_PileFrame)
    ->ArgNames({"w", "h", "3d"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

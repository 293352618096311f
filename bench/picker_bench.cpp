// The custom set's picker as a player scrolls it: a frame of the game scene with the picker open,
// the grid's content a row further down every frame (so every frame rebinds a row's worth of
// cells), and a frame that scrolls within a row (which rebinds nothing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SceneIds.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/custom/VirtualizedGrid.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class OpenPicker {
 public:
  OpenPicker() : path_(std::filesystem::temp_directory_path() / ("mergedrop-picker-bench-" + std::to_string(getpid()) + ".db")) {
    engine::Log::SetConsoleEnabled(false);
    engine::Audio::UseRecordingMixer();
    std::filesystem::remove(path_);
    runtime_.SetPrefs(std::make_unique<engine::PrefsStore>(path_));
    std::string error;
    ok_ = game::RegisterScenes(runtime_.scenes(), error);
    if (!ok_) return;
    runtime_.scenes().LoadScene(game::kGameSceneIndex);
    for (int i = 0; i < 60; ++i) runtime_.RunFrame(kFrame);
    game::BuildYourOwnManager& builder = *game::BuildYourOwnManager::Instance;
    builder.EnterCustomMode();
    builder.ToggleSelectMenu(0);
    for (int i = 0; i < 30; ++i) runtime_.RunFrame(kFrame);
    grid_ = builder.virtualizedGrid;
  }
  ~OpenPicker() {
    runtime_.scenes().UnloadAll();
    std::filesystem::remove(path_);
  }
  bool ok() const { return ok_ && grid_; }
  game::VirtualizedGrid& grid() { return *grid_; }
  void Frame() { runtime_.RunFrame(kFrame); }

 private:
  std::filesystem::path path_;
  engine::Runtime runtime_{1};
  bool ok_ = false;
  game::VirtualizedGrid* grid_ = nullptr;
};

// Down the catalogue a row a frame, and back to its top at the end.
void BM_PickerScrollByRows(benchmark::State& state) {
  OpenPicker picker;
  if (!picker.ok()) return state.SkipWithError("the game scene has no picker");
  game::VirtualizedGrid& grid = picker.grid();
  int rows = (grid.totalCount + grid.columns - 1) / grid.columns;
  int row = 0;
  for (auto _ : state) {
    row = (row + 1) % rows;
    grid.content->SetAnchoredPositionY(grid.cellHeight * static_cast<float>(row));
    picker.Frame();
  }
  state.counters["cells"] = static_cast<double>(grid.pool.size());
}
BENCHMARK(BM_PickerScrollByRows)->Unit(benchmark::kMicrosecond);

// Scrolled a little every frame, within one row.
void BM_PickerScrollWithinARow(benchmark::State& state) {
  OpenPicker picker;
  if (!picker.ok()) return state.SkipWithError("the game scene has no picker");
  game::VirtualizedGrid& grid = picker.grid();
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 10;
    grid.content->SetAnchoredPositionY(grid.cellHeight * 2 + static_cast<float>(step) * grid.cellHeight / 20);
    picker.Frame();
  }
}
BENCHMARK(BM_PickerScrollWithinARow)->Unit(benchmark::kMicrosecond);

}  // namespace

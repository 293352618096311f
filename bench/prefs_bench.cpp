// Cost of the preferences store as the game uses it: one value changed and flushed at the end of
// a frame, and a burst of changes written by one explicit save.
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/SharedPrefsXmlReader.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// A fresh store in its own folder, removed afterwards.
class BenchStore {
 public:
  explicit BenchStore(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() / ("mergedrop-prefs-bench-" + name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(dir_);
    store_.emplace(dir_ / "prefs.db");
  }
  ~BenchStore() {
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  engine::PrefsStore& operator*() { return *store_; }

 private:
  std::filesystem::path dir_;
  std::optional<engine::PrefsStore> store_;
};

void BM_SetIntThenFlushEveryFrame(benchmark::State& state) {
  BenchStore store("frame");
  int score = 0;
  for (auto _ : state) {
    (*store).SetInt("bestScoreKey", ++score);
    if (!(*store).FlushIfDirty()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_SetIntThenFlushEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_FlushWithNothingChanged(benchmark::State& state) {
  BenchStore store("clean");
  (*store).SetInt("bestScoreKey", 1);
  (*store).Save();
  for (auto _ : state) {
    (*store).SetInt("bestScoreKey", 1);
    benchmark::DoNotOptimize((*store).FlushIfDirty());
  }
}
BENCHMARK(BM_FlushWithNothingChanged);

void BM_ManySetsThenOneSave(benchmark::State& state) {
  BenchStore store("burst");
  std::vector<std::string> keys;
  for (int i = 0; i < state.range(0); ++i) keys.push_back("Wobbin_" + std::to_string(i / 20) + "_" + std::to_string(i % 20) + "_Unlocked");
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (const std::string& key : keys) (*store).SetInt(key, round);
    if (!(*store).Save()) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ManySetsThenOneSave)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The earlier edition's file as a device holds it: a few hundred bytes, read once at the first start.
void BM_ReadSmallLegacyPrefsFile(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("mergedrop-legacy-bench-" + std::to_string(getpid())) / "Cocos2dxPrefsFile.xml";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << R"(<map><string name="SettingsJS">{&quot;shakes&quot;:3,&quot;revives&quot;:1}</string>)"
                      << R"(<string name="PTP_Scores">{&quot;best&quot;:1234}</string></map>)";
  for (auto _ : state) {
    engine::SharedPrefsXmlReader reader(file);
    benchmark::DoNotOptimize(reader.GetString("Cocos2dxPrefsFile", "SettingsJS", "").value);
  }
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_ReadSmallLegacyPrefsFile)->Unit(benchmark::kMicrosecond);

}  // namespace

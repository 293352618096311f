// The drop-and-merge field under load: a bot dropping pieces until the container is full, the
// cost of a frame with the full field, and the heap allocations a merge costs once the pools are
// warm (pieces and merge effects are reused, so a merge should make no new objects).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "game/field/Fruit.h"
#include "game/field/FruitManager.h"
#include "game/field/MergeManager.h"
#include "game/match/GameManager.h"
#include "game/scenes/GameScene.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Out of line, so the compiler never pairs an inlined malloc with a delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;

const game::GameAssets& Assets() {
  static const game::GameAssets assets(game::LoadGameContent(game::ContentDirectory()));
  return assets;
}

// A running game scene in mode 7 with a throwaway saved-progress file.
class Field {
 public:
  Field() : path_(std::filesystem::temp_directory_path() / ("mergedrop-field-bench-" + std::to_string(getpid()) + ".db")) {
    engine::Log::SetConsoleEnabled(false);
    std::filesystem::remove(path_);
    runtime_.SetPrefs(std::make_unique<engine::PrefsStore>(path_));
    runtime_.prefs().SetInt("Modes", 7);
    runtime_.scenes().Register(game::kGameSceneIndex, game::kGameSceneName,
                               [](engine::Scene& s) { game::BuildGameScene(s, Assets()); });
    runtime_.scenes().LoadScene(game::kGameSceneIndex);
    Frames(2);
    game::GameManager::instance->SetGameState();
    Frames(1);
  }
  ~Field() {
    runtime_.scenes().UnloadAll();
    std::filesystem::remove(path_);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_.RunFrame(kFrame);
  }
  game::FruitManager& field() { return *game::FruitManager::Instance; }

  // Moves the dropper to x and releases, as the bot does; waits for the dropper first.
  void BotDrop(float x) {
    for (int i = 0; i < 600 && !field().InputAccepted(); ++i) Frames(1);
    engine::Vec3 at = field().transform()->position();
    field().transform()->SetPosition({x, at.y, at.z});
    game::FruitManager::cloudxPos = {x, at.y};
    Frames(1);
    field().MouseUpCallback();
    Frames(1);
  }
  int PiecesInPlay() {
    int n = 0;
    for (game::Fruit* f : field().GetAllActiveFruits()) n += f->dinamic ? 1 : 0;
    return n;
  }
  int Objects() {
    int n = 0;
    runtime_.scenes().activeScene()->root().VisitTree(true, [&](const engine::GameObject&) {
      ++n;
      return true;
    });
    return n;
  }
  engine::Runtime& runtime() { return runtime_; }

 private:
  std::filesystem::path path_;
  engine::Runtime runtime_{7};
};

// A long bot-style sequence: 150 drops at random places, with the pile growing to the lid.
void BM_BotDropSequence(benchmark::State& state) {
  for (auto _ : state) {
    Field f;
    engine::Rng rng(5);
    for (int i = 0; i < 150; ++i) f.BotDrop(rng.Range(-2.4f, 2.4f));
    state.counters["pieces_in_play"] = f.PiecesInPlay();
  }
}
BENCHMARK(BM_BotDropSequence)->Unit(benchmark::kMillisecond)->Iterations(1);

// One frame with the container full after the bot sequence.
void BM_FrameWithFullField(benchmark::State& state) {
  Field f;
  engine::Rng rng(5);
  for (int i = 0; i < 150; ++i) f.BotDrop(rng.Range(-2.4f, 2.4f));
  f.Frames(240);
  for (auto _ : state) f.Frames(1);
  state.counters["pieces_in_play"] = f.PiecesInPlay();
}
BENCHMARK(BM_FrameWithFullField)->Unit(benchmark::kMicrosecond);

// Merges of two smallest pieces into the second size, over and over, after the pools have
// grown to what the loop needs. Counted: heap allocations per merge (frames included) and
// against them the allocations of the same frames without a merge.
void BM_MergeWithWarmPools(benchmark::State& state) {
  Field f;
  auto& field = f.field();
  game::Fruit* smallest = field.fruitPrefabs[0];
  float r = Assets().content.body.Radius(game::FruitType::Unu);
  float floor = Assets().content.scene.floorY;
  int merges = 0;
  auto counting = game::MergeManager::onMergeProcessed.Subscribe([&](game::FruitType, engine::Vec2) { ++merges; });
  auto place = [&](engine::Vec2 at) {
    game::Fruit* piece = field.GetFruitFromPool(smallest, at);
    piece->transform()->SetPosition({at, 0});
    piece->activated = true;
    piece->canBeMerged = true;
    piece->EnablePhysics(true);
  };
  // One cycle: a touching pair merges, and the piece it makes is taken off the field again.
  auto cycle = [&] {
    place({-1.5f, floor + r});
    place({-1.45f, floor + 3 * r + 0.02f});
    f.Frames(20);
    for (game::Fruit* piece : field.GetAllActiveFruits())
      if (piece->dinamic && piece->fruitType == game::FruitType::Doi) piece->Merge();
    f.Frames(40);  // the merge effect returns to its queue
  };
  for (int i = 0; i < 10; ++i) cycle();

  long long allocations = 0;
  int objectsBefore = f.Objects();
  int mergesBefore = merges;
  for (auto _ : state) {
    long long start = g_allocations.load();
    cycle();
    allocations += g_allocations.load() - start;
  }
  int done = merges - mergesBefore;
  long long start = g_allocations.load();
  f.Frames(60);
  long long idle = g_allocations.load() - start;
  state.counters["allocs_per_merge_cycle"] = done ? static_cast<double>(allocations) / done : 0;
  state.counters["allocs_per_idle_60_frames"] = static_cast<double>(idle);
  state.counters["new_objects"] = f.Objects() - objectsBefore;
  state.counters["merges"] = done;
}
BENCHMARK(BM_MergeWithWarmPools)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

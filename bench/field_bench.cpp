// The drop-and-merge field under load: a bot dropping pieces until the container is full, the
// cost of a frame with the full field, the heap allocations a merge costs once the pools are
// warm (pieces, merge effects and reward icons are reused, so a merge should make no new
// objects), and against bare Box2D stepping a copy of the same bodies: the engine's physics step
// on the game's own pieces, falling and resting, and the whole frame of a bot's match.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <new>

#include "bench/Box2DCopy.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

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

// SQLite takes its memory from malloc, out of the hook's sight: its own allocations (the store
// writing the saved progress) are counted apart, through the allocator it is given before it
// starts.
std::atomic<long long> g_sqliteAllocations{0};
sqlite3_mem_methods g_sqliteHeap;
void* CountedSqliteMalloc(int size) {
  g_sqliteAllocations.fetch_add(1, std::memory_order_relaxed);
  return g_sqliteHeap.xMalloc(size);
}
void* CountedSqliteRealloc(void* p, int size) {
  g_sqliteAllocations.fetch_add(1, std::memory_order_relaxed);
  return g_sqliteHeap.xRealloc(p, size);
}
const bool g_sqliteCounted = [] {
  static sqlite3_mem_methods counted;
  if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &g_sqliteHeap) != SQLITE_OK) return false;
  counted = g_sqliteHeap;
  counted.xMalloc = CountedSqliteMalloc;
  counted.xRealloc = CountedSqliteRealloc;
  return sqlite3_config(SQLITE_CONFIG_MALLOC, &counted) == SQLITE_OK;
}();

}  // namespace

namespace {

constexpr float kFrame = 1.0f / 60.0f;

const game::GameAssets& Assets() {
  static const game::GameAssets assets(game::LoadGameContent(game::ContentDirectory()));
  return assets;
}

// The game's content with a container that holds `pieces` pieces standing in a grid before they
// fall: as wide as the game's or wider, and as tall as the grid.
constexpr float kGridSpacing = 1.25f;  // a little more than the widest of the five spawnable sizes
int GridColumns(float innerHalfWidth) { return static_cast<int>(2 * innerHalfWidth / kGridSpacing); }

const game::GameAssets& AssetsHolding(int pieces) {
  static std::map<int, std::unique_ptr<game::GameAssets>> made;
  auto& assets = made[pieces];
  if (!assets) {
    game::GameContent content = game::LoadGameContent(game::ContentDirectory());
    game::SceneContent& s = content.scene;
    s.innerHalfWidth = std::max(s.innerHalfWidth, 0.5f * kGridSpacing * std::ceil(std::sqrt(pieces / 2.0f)));
    int rows = (pieces + GridColumns(s.innerHalfWidth) - 1) / GridColumns(s.innerHalfWidth);
    s.lidY = std::max(s.lidY, s.floorY + kGridSpacing * static_cast<float>(rows) + 1.0f);
    assets = std::make_unique<game::GameAssets>(std::move(content));
  }
  return *assets;
}

// A running game scene in mode 7 with a throwaway saved-progress file.
class Field {
 public:
  explicit Field(const game::GameAssets& assets = Assets())
      : path_(std::filesystem::temp_directory_path() / ("mergedrop-field-bench-" + std::to_string(getpid()) + ".db")) {
    engine::Log::SetConsoleEnabled(false);
    std::filesystem::remove(path_);
    runtime_.SetPrefs(std::make_unique<engine::PrefsStore>(path_));
    runtime_.prefs().SetInt("Modes", 7);
    runtime_.scenes().Register(game::kGameSceneIndex, game::kGameSceneName,
                               [&assets](engine::Scene& s) { game::BuildGameScene(s, assets); });
    runtime_.scenes().LoadScene(game::kGameSceneIndex);
    Frames(2);
    game::GameManager::instance->SetGameState();
    Frames(1);
  }
  ~Field() {
    runtime_.scenes().UnloadAll();
    std::filesystem::remove(path_);
  }

  // While set, every frame is timed, and every 60 frames a bare copy of the bodies as they are
  // then is stepped the 60 steps those frames run.
  struct FrameComparison {
    double frameSeconds = 0;
    double box2dSeconds = 0;
    long frames = 0;
  };
  FrameComparison* comparison = nullptr;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (!comparison) {
        runtime_.RunFrame(kFrame);
        continue;
      }
      if (comparison->frames % 60 == 0) {
        bench::Box2DCopy bare(physics());
        auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < 60; ++step) bare.Step(kFrame);
        comparison->box2dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }
      auto start = std::chrono::steady_clock::now();
      runtime_.RunFrame(kFrame);
      comparison->frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ++comparison->frames;
    }
  }
  engine::PhysicsWorld& physics() { return runtime_.scenes().activeScene()->physics(); }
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
    std::vector<game::Fruit*> active;
    for (game::Fruit* f : field().GetAllActiveFruits(active)) n += f->dinamic ? 1 : 0;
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

// Merges after the pools have grown to what the loop needs, over and over: of two smallest pieces
// into the second size, and of two ninth-size pieces, which pay coins and puzzle points: their
// icons fly to the counters and the wallet is saved. Counted: heap allocations per merge cycle
// (frames included) and against them the allocations of the same frames without a merge. The
// headless mixer keeps a log of every sound, which a sound device does not: each cycle empties
// it, keeping its room, so the log's growth is not counted as the merge's. The sounds are still
// played through it.
void BM_MergeWithWarmPools(benchmark::State& state) {
  Field f;
  auto& sounds = dynamic_cast<engine::RecordingMixer&>(f.runtime().mixer());
  auto& field = f.field();
  float floor = Assets().content.scene.floorY;
  int merges = 0;
  auto counting = game::MergeManager::onMergeProcessed.Subscribe([&](game::FruitType, engine::Vec2) { ++merges; });
  auto place = [&](game::FruitType size, engine::Vec2 at) {
    game::Fruit* piece = field.GetFruitFromPool(field.fruitPrefabs[static_cast<size_t>(size)], at);
    piece->transform()->SetPosition({at, 0});
    piece->activated = true;
    piece->canBeMerged = true;
    piece->EnablePhysics(true);
  };
  // One cycle: a touching pair merges, its rewards (if any) land, and the piece it makes is
  // taken off the field again.
  std::vector<game::Fruit*> active;
  auto cycle = [&](game::FruitType size, int settleFrames) {
    float r = Assets().content.body.Radius(size);
    place(size, {-1.5f, floor + r});
    place(size, {-1.45f, floor + 3 * r + 0.02f});
    f.Frames(20);
    auto made = static_cast<game::FruitType>(static_cast<int>(size) + 1);
    for (game::Fruit* piece : field.GetAllActiveFruits(active))
      if (piece->dinamic && piece->fruitType == made) piece->Merge();
    f.Frames(settleFrames);  // the merge effect returns to its queue, the reward icons to theirs
    sounds.Clear();
  };
  auto ordinary = [&] { cycle(game::FruitType::Unu, 40); };
  auto large = [&] { cycle(game::FruitType::Noua, 90); };
  for (int i = 0; i < 10; ++i) {
    ordinary();
    large();
  }

  long long allocations = 0, sqliteAllocations = 0;
  int objectsBefore = f.Objects();
  int mergesBefore = merges;
  for (auto _ : state) {
    long long start = g_allocations.load(), sqliteStart = g_sqliteAllocations.load();
    ordinary();
    allocations += g_allocations.load() - start;
    sqliteAllocations += g_sqliteAllocations.load() - sqliteStart;
  }
  int done = merges - mergesBefore;
  // Then the merges that pay, counted the same way.
  long long largeStart = g_allocations.load(), largeSqliteStart = g_sqliteAllocations.load();
  int largeMergesBefore = merges;
  unsigned long long writesBefore = f.runtime().prefs().writes();
  for (int i = 0; i < 10; ++i) large();
  auto largeWrites = static_cast<long long>(f.runtime().prefs().writes() - writesBefore);
  int largeDone = merges - largeMergesBefore;
  long long largeAllocations = g_allocations.load() - largeStart;
  long long largeSqliteAllocations = g_sqliteAllocations.load() - largeSqliteStart;
  long long start = g_allocations.load();
  f.Frames(60);
  long long idle = g_allocations.load() - start;
  auto per = [](long long count, int merges) { return merges ? static_cast<double>(count) / merges : 0.0; };
  state.counters["allocs_per_merge_cycle"] = per(allocations, done);
  state.counters["allocs_per_large_merge_cycle"] = per(largeAllocations, largeDone);
  // -1: SQLite would not take the counting allocator.
  state.counters["sqlite_allocs_per_merge_cycle"] = g_sqliteCounted ? per(sqliteAllocations, done) : -1;
  state.counters["sqlite_allocs_per_large_merge_cycle"] = g_sqliteCounted ? per(largeSqliteAllocations, largeDone) : -1;
  // The wallet is saved as it changes: the store's writes (transactions) a paying merge costs.
  state.counters["store_writes_per_large_merge_cycle"] = per(largeWrites, largeDone);
  state.counters["allocs_per_idle_60_frames"] = static_cast<double>(idle);
  state.counters["new_objects"] = f.Objects() - objectsBefore;
  state.counters["merges"] = done;
  state.counters["large_merges"] = largeDone;
}
BENCHMARK(BM_MergeWithWarmPools)->Unit(benchmark::kMillisecond)->Iterations(50);

// The game's own pieces of the five spawnable sizes standing in a staggered grid above the floor,
// with merges held off so the field keeps its bodies: every contact still goes the whole way
// through the pieces to the merge manager, which lets it pass.
void PlaceGrid(Field& f, const game::SceneContent& s, int pieces) {
  auto& field = f.field();
  int columns = GridColumns(s.innerHalfWidth);
  float left = -0.5f * kGridSpacing * static_cast<float>(columns - 1);
  for (int i = 0; i < pieces; ++i) {
    game::Fruit* kind = field.spawnableFruits[static_cast<size_t>(i) % field.spawnableFruits.size()];
    int row = i / columns;
    float stagger = 0.1f * kGridSpacing * static_cast<float>((i * 7) % 5 - 2);
    engine::Vec2 at(left + kGridSpacing * static_cast<float>(i % columns) + stagger,
                    s.floorY + kGridSpacing * (0.5f + static_cast<float>(row)));
    game::Fruit* piece = field.GetFruitFromPool(kind, at);
    piece->transform()->SetPosition({at, 0});
    piece->activated = true;
    piece->canBeMerged = true;
    piece->EnablePhysics(true);
  }
  game::MergeManager::Instance->reviveOnOff = true;
  f.Frames(1);  // the pieces start
}

// The engine's physics step (transform sync, step, pose write-back, contacts gathered and
// delivered to the pieces) against bare Box2D stepping a copy of the same bodies, over 300 steps
// of the pieces falling from the grid, or resting once settled.
void BM_FieldStep(benchmark::State& state) {
  constexpr int kTimedSteps = 300;
  constexpr int kSettleSteps = 1800;
  const int pieces = static_cast<int>(state.range(0));
  const bool resting = state.range(1) != 0;
  const game::GameAssets& assets = AssetsHolding(pieces);
  const float step = assets.content.scene.fixedDeltaTime;
  double engineSeconds = std::numeric_limits<double>::infinity(), box2dSeconds = engineSeconds;
  int engineAwake = 0, box2dAwake = 0;
  for (auto _ : state) {
    Field f(assets);
    PlaceGrid(f, assets.content.scene, pieces);
    engine::PhysicsWorld& world = f.physics();
    bench::Box2DCopy bare(world);
    auto engineStep = [&] {
      world.Step(step);
      world.DeliverContacts();
    };
    // Resting: settled until both piles sleep (or three times as long, for a pile that never does).
    for (int i = 0; resting && i < 3 * kSettleSteps && (i < kSettleSteps || bench::AwakeBodies(world) || bare.AwakeBodies()); ++i) {
      engineStep();
      bare.Step(step);
    }
    engineAwake = bench::AwakeBodies(world);
    box2dAwake = bare.AwakeBodies();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimedSteps; ++i) engineStep();
    auto middle = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimedSteps; ++i) bare.Step(step);
    auto end = std::chrono::steady_clock::now();
    // The best of the iterations: the machine is shared, and noise only ever adds time.
    engineSeconds = std::min(engineSeconds, std::chrono::duration<double>(middle - start).count());
    box2dSeconds = std::min(box2dSeconds, std::chrono::duration<double>(end - middle).count());
  }
  state.counters["engine_us"] = engineSeconds / kTimedSteps * 1e6;
  state.counters["box2d_us"] = box2dSeconds / kTimedSteps * 1e6;
  state.counters["ratio"] = engineSeconds / box2dSeconds;
  // How much of each pile is moving when the timing starts: the two should be alike.
  state.counters["awake_engine"] = engineAwake;
  state.counters["awake_box2d"] = box2dAwake;
}
// Pieces, and whether they rest.
BENCHMARK(BM_FieldStep)->ArgsProduct({{25, 50, 150, 300}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

// A bot's match: 80 drops at random places, the frames that pass meanwhile, then 4 seconds more.
// Every frame (all components, the interface, the physics) against bare Box2D stepping a copy of
// the bodies as they are at the start of every second of it.
void BM_MatchFrames(benchmark::State& state) {
  double ratio = std::numeric_limits<double>::infinity();
  Field::FrameComparison best;
  int pieces = 0;
  for (auto _ : state) {
    Field f;
    Field::FrameComparison comparison;
    f.comparison = &comparison;
    engine::Rng rng(5);
    for (int i = 0; i < 80; ++i) f.BotDrop(rng.Range(-2.4f, 2.4f));
    f.Frames(240);
    f.comparison = nullptr;
    if (comparison.frameSeconds / comparison.box2dSeconds < ratio) {
      ratio = comparison.frameSeconds / comparison.box2dSeconds;
      best = comparison;
    }
    pieces = f.PiecesInPlay();
  }
  state.counters["frame_us"] = best.frameSeconds / static_cast<double>(best.frames) * 1e6;
  state.counters["box2d_us"] = best.box2dSeconds / static_cast<double>(best.frames) * 1e6;
  state.counters["ratio"] = ratio;
  state.counters["frames"] = static_cast<double>(best.frames);
  state.counters["pieces_in_play"] = pieces;
}
BENCHMARK(BM_MatchFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

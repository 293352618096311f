// Cost of the engine's frame loop: a scene of a few hundred objects with components (the
// per-frame overhead every game frame pays), waiting timed sequences, and the Instantiate /
// Destroy churn of pieces coming and going.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// Updates that do almost nothing, so the numbers are the engine's own cost.
struct Mover : Behaviour<Mover> {
  void Update() override {
    engine::Vec3 p = transform()->localPosition();
    p.x += 0.001f;
    transform()->SetLocalPosition(p);
  }
};

struct Counter : Behaviour<Counter> {
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }
};

// A piece as pools spawn it: a body with a face and a shadow, references into its own tree.
struct Piece : Behaviour<Piece> {
  GameObject* face = nullptr;
  Transform* shadow = nullptr;
  void VisitReferences(ReferenceMap& map) override {
    map(face);
    map(shadow);
  }
};

// A runtime with one empty scene loaded.
class BenchRuntime {
 public:
  BenchRuntime() {
    Log::SetConsoleEnabled(false);
    runtime_.scenes().Register(0, "Bench", [](Scene&) {});
    runtime_.scenes().LoadScene(0);
  }
  Runtime& operator*() { return runtime_; }
  Scene& scene() { return *runtime_.scenes().activeScene(); }

 private:
  Runtime runtime_;
};

// Objects each with a moving child: three components per object.
void BuildObjects(Scene& scene, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject* o = scene.CreateObject("Object");
    o->AddComponent<Mover>();
    o->AddComponent<Counter>();
    scene.CreateObject("Child", o)->AddComponent<Mover>();
  }
}

void BM_FrameLoop(benchmark::State& state) {
  BenchRuntime rt;
  const int objects = static_cast<int>(state.range(0));
  BuildObjects(rt.scene(), objects);
  for (auto _ : state) (*rt).RunFrame(kFrame);
  state.counters["components"] = objects * 3;
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * objects * 3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

Routine Forever() {
  for (;;) co_await NextFrame();
}

void BM_FrameLoopWithWaitingSequences(benchmark::State& state) {
  BenchRuntime rt;
  const int objects = static_cast<int>(state.range(0));
  BuildObjects(rt.scene(), objects);
  for (Mover* s : FindObjectsOfType<Mover>()) s->StartRoutine(Forever());
  for (auto _ : state) (*rt).RunFrame(kFrame);
  state.counters["sequences"] = (*rt).routines().count();
}
BENCHMARK(BM_FrameLoopWithWaitingSequences)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_InstantiateDestroyChurn(benchmark::State& state) {
  BenchRuntime rt;
  BuildObjects(rt.scene(), static_cast<int>(state.range(1)));  // the scene the pieces come and go in
  std::unique_ptr<GameObject> piece = MakeTemplate("Piece");
  GameObject* face = piece->CreateChild("Face");
  face->AddComponent<Mover>();
  GameObject* shadow = piece->CreateChild("Shadow");
  auto* p = piece->AddComponent<Piece>();
  p->face = face;
  p->shadow = &shadow->transform();
  piece->AddComponent<Counter>();

  const int perFrame = static_cast<int>(state.range(0));
  std::vector<GameObject*> live;
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) live.push_back(Instantiate(*piece, Vec3(i, 0, 0), kIdentityRotation));
    (*rt).RunFrame(kFrame);
    for (GameObject* o : live) Destroy(o);
    live.clear();
    (*rt).RunFrame(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * perFrame);
}
// Pieces per frame, objects already in the scene.
BENCHMARK(BM_InstantiateDestroyChurn)->Args({1, 0})->Args({32, 0})->Args({32, 300})->Unit(benchmark::kMicrosecond);

}  // namespace

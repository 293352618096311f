// Cost of one fixed physics step for a field of 150 pieces of mixed sizes in the container,
// while they fall and settle and once they rest: through the engine (transform sync, pose
// write-back, contacts gathered and delivered to a component on every piece) and with bare
// Box2D stepping the same bodies. The ratio of the two is the engine's share. Heap allocations
// made during the timed steps are counted per step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

long g_allocations = 0;
bool g_countAllocations = false;

}  // namespace

// Out of line, so the compiler does not pair an inlined free with the new at a call site.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (g_countAllocations) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kPieces = 150;
constexpr int kStepsPerRun = 300;  // 5 seconds of play
constexpr int kSettleSteps = 1800;  // before the resting runs: by then the pile sleeps
constexpr float kInnerHalfWidth = 3.7f;

struct Piece {
  float x, y, radius;
};

// Seven columns of pieces stacked above the floor, radii 0.2 to 0.5, the same every run.
std::vector<Piece> Field() {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> radius(0.2f, 0.5f);
  std::uniform_real_distribution<float> jitter(0.0f, 0.05f);
  std::vector<Piece> pieces;
  for (int i = 0; i < kPieces; ++i) {
    float x = -3.15f + 1.05f * static_cast<float>(i % 7) + jitter(rng);
    float y = 0.6f + 1.05f * static_cast<float>(i / 7);
    pieces.push_back({x, y, radius(rng)});
  }
  return pieces;
}

struct Wall {
  float x, y, width, height;
};
const Wall kWalls[] = {
    {0.0f, -0.5f, 2.0f * kInnerHalfWidth + 2.0f, 1.0f},
    {-kInnerHalfWidth - 0.5f, 15.0f, 1.0f, 30.0f},
    {kInnerHalfWidth + 0.5f, 15.0f, 1.0f, 30.0f},
};

// What a piece does with its contacts, at the least: it hears them.
class ContactCounter : public engine::Behaviour<ContactCounter> {
 public:
  explicit ContactCounter(long& count) : count_(&count) {}
  void OnCollisionEnter(const engine::Collision&) override { ++*count_; }
  void OnCollisionStay(const engine::Collision&) override { ++*count_; }

 private:
  long* count_;
};

class EngineField {
 public:
  EngineField() {
    engine::Log::SetConsoleEnabled(false);
    runtime_.scenes().Register(0, "Field", [](engine::Scene&) {});
    runtime_.scenes().LoadScene(0);
    engine::Scene& scene = *runtime_.scenes().activeScene();
    // Objects are filled in while inactive, as a template is, so every shape is made once at
    // its final size and the engine's Box2D calls match the bare field's one for one.
    for (const Wall& w : kWalls) {
      engine::GameObject* o = scene.CreateObject("Wall");
      o->SetActive(false);
      o->layer = engine::LayerMask::NameToLayer("Walls");
      o->transform().localPosition = {w.x, w.y, 0};
      o->AddComponent<engine::BoxCollider>()->size = {w.width, w.height};
      o->SetActive(true);
    }
    for (const Piece& p : Field()) {
      engine::GameObject* o = scene.CreateObject("Piece");
      o->SetActive(false);
      o->transform().localPosition = {p.x, p.y, 0};
      o->AddComponent<engine::Rigidbody>();
      o->AddComponent<engine::CircleCollider>()->radius = p.radius;
      o->AddComponent<ContactCounter>(contacts);
      o->SetActive(true);
    }
    world_ = &scene.physics();
  }

  void Step() {
    world_->Step(kStep);
    world_->DeliverContacts();
  }

  long contacts = 0;

 private:
  engine::Runtime runtime_;
  engine::PhysicsWorld* world_;
};

// The same bodies as the engine makes them: one fixed body per wall, a body and a circle per
// piece, the engine's surface and damping defaults.
class Box2DField {
 public:
  Box2DField() : world_(b2Vec2(0.0f, -9.81f)) {
    for (const Wall& w : kWalls) {
      b2BodyDef def;
      def.position.Set(w.x, w.y);
      // Corners in the order a box collider gives them.
      float hx = w.width * 0.5f, hy = w.height * 0.5f;
      b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
      b2PolygonShape box;
      box.Set(corners, 4);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.friction = 0.6f;
      world_.CreateBody(&def)->CreateFixture(&fixture);
    }
    for (const Piece& p : Field()) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(p.x, p.y);
      def.angularDamping = 0.05f;
      b2CircleShape circle;
      circle.m_radius = p.radius;
      b2FixtureDef fixture;
      fixture.shape = &circle;
      fixture.density = 1.0f;
      fixture.friction = 0.6f;
      world_.CreateBody(&def)->CreateFixture(&fixture);
    }
  }

  void Step() { world_.Step(kStep, 8, 3); }

 private:
  b2World world_;
};

template <class Field>
void RunSteps(benchmark::State& state, bool settledFirst) {
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto field = std::make_unique<Field>();
    if (settledFirst)
      for (int i = 0; i < kSettleSteps; ++i) field->Step();
    if constexpr (std::is_same_v<Field, EngineField>) field->contacts = 0;
    g_allocations = 0;
    g_countAllocations = true;
    state.ResumeTiming();
    for (int i = 0; i < kStepsPerRun; ++i) field->Step();
    state.PauseTiming();
    g_countAllocations = false;
    allocations += g_allocations;
    if constexpr (std::is_same_v<Field, EngineField>)
      state.counters["contact_calls_per_step"] = static_cast<double>(field->contacts) / kStepsPerRun;
    field.reset();
    state.ResumeTiming();
  }
  double steps = static_cast<double>(state.iterations()) * kStepsPerRun;
  state.counters["step"] = benchmark::Counter(kStepsPerRun, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
}

void BM_EngineSettling(benchmark::State& state) { RunSteps<EngineField>(state, false); }
void BM_Box2DSettling(benchmark::State& state) { RunSteps<Box2DField>(state, false); }
void BM_EngineResting(benchmark::State& state) { RunSteps<EngineField>(state, true); }
void BM_Box2DResting(benchmark::State& state) { RunSteps<Box2DField>(state, true); }

BENCHMARK(BM_EngineSettling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Box2DSettling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineResting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Box2DResting)->Unit(benchmark::kMillisecond);

}  // namespace

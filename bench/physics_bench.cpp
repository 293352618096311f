// Cost of the engine's physics step against bare Box2D stepping the same bodies, on the reference
// scene: an open box 6 units wide and 12 high, 150 circles of radius 0.25 * 2^((k mod 7) / 6)
// dropped one every 4 steps from y = 11 at x = -2.4 + 4.8 * frac(0.618034 * k), gravity 9.81,
// 60 Hz, 1200 steps. The engine's step is the whole wrapper: transform sync, pose write-back,
// contacts gathered and delivered to a component on every piece that looks up the other piece as
// the game's pieces do. Both worlds run in the same iteration, so the ratio holds when the
// machine's speed drifts; the means are over all steps and over the last 600 (the pile resting).
// The two worlds must end with the same poses (max_pose_difference), else they are not the same
// bodies; heap allocations in the engine's resting steps are counted per step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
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

using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kPieces = 150;
constexpr int kStepsBetweenDrops = 4;
constexpr int kSteps = 1200;
constexpr int kRestingSteps = 600;  // the last ones, long after the last drop

struct Drop {
  float x, y, radius;
};

Drop DropOf(int k) {
  double golden = 0.618034 * k;
  float x = -2.4f + 4.8f * static_cast<float>(golden - std::floor(golden));
  return {x, 11.0f, 0.25f * std::exp2(static_cast<float>(k % 7) / 6.0f)};
}

struct Wall {
  float x, y, width, height;
};
// The floor under y = 0 and the sides outside x = -3 .. 3, up to y = 12.
const Wall kWalls[] = {
    {0.0f, -0.5f, 8.0f, 1.0f},
    {-3.5f, 5.5f, 1.0f, 13.0f},
    {3.5f, 5.5f, 1.0f, 13.0f},
};

// What a piece does with its contacts, as the game's pieces do: it finds the piece it touches
// and compares sizes.
class Piece : public engine::Behaviour<Piece> {
 public:
  Piece(int size, long& meetings) : size_(size), meetings_(&meetings) {}
  void OnCollisionEnter(const engine::Collision& c) override { Meet(c); }
  void OnCollisionStay(const engine::Collision& c) override { Meet(c); }

 private:
  void Meet(const engine::Collision& c) {
    Piece* other = c.gameObject->GetComponentInParent<Piece>();
    if (other && other->size_ == size_) ++*meetings_;
  }
  int size_;
  long* meetings_;
};

struct Pose {
  float x, y;
};

class EngineBox {
 public:
  EngineBox() {
    engine::Log::SetConsoleEnabled(false);
    runtime_.scenes().Register(0, "Box", [](engine::Scene&) {});
    runtime_.scenes().LoadScene(0);
    scene_ = runtime_.scenes().activeScene();
    // Objects are filled in while inactive, as a template is, so every shape is made once at
    // its final size and the engine's Box2D calls match the bare box's one for one.
    for (const Wall& w : kWalls) {
      engine::GameObject* o = scene_->CreateObject("Wall");
      o->SetActive(false);
      o->transform().SetLocalPosition({w.x, w.y, 0});
      o->AddComponent<engine::BoxCollider>()->SetSize({w.width, w.height});
      o->SetActive(true);
    }
    world_ = &scene_->physics();
  }

  void Add(int k) {
    Drop d = DropOf(k);
    engine::GameObject* o = scene_->CreateObject("Piece");
    o->SetActive(false);
    o->transform().SetLocalPosition({d.x, d.y, 0});
    o->AddComponent<engine::Rigidbody>();
    o->AddComponent<engine::CircleCollider>()->SetRadius(d.radius);
    o->AddComponent<Piece>(k % 7, meetings);
    o->SetActive(true);
    pieces_.push_back(o);
  }
  void Step() {
    world_->Step(kStep);
    world_->DeliverContacts();
  }
  std::vector<Pose> Poses() const {
    std::vector<Pose> poses;
    for (engine::GameObject* o : pieces_) poses.push_back({o->transform().position().x, o->transform().position().y});
    return poses;
  }

  long meetings = 0;

 private:
  engine::Runtime runtime_;
  engine::Scene* scene_;
  engine::PhysicsWorld* world_;
  std::vector<engine::GameObject*> pieces_;
};

// The same bodies as the engine makes them: one fixed body per wall, a body and a circle per
// piece, the engine's surface and damping defaults.
class Box2DBox {
 public:
  Box2DBox() : world_(b2Vec2(0.0f, -9.81f)) {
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
  }

  void Add(int k) {
    Drop d = DropOf(k);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(d.x, d.y);
    def.angularDamping = 0.05f;
    b2CircleShape circle;
    circle.m_radius = d.radius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    fixture.friction = 0.6f;
    b2Body* body = world_.CreateBody(&def);
    body->CreateFixture(&fixture);
    pieces_.push_back(body);
  }
  void Step() { world_.Step(kStep, 8, 3); }
  std::vector<Pose> Poses() const {
    std::vector<Pose> poses;
    for (b2Body* b : pieces_) poses.push_back({b->GetPosition().x, b->GetPosition().y});
    return poses;
  }

 private:
  b2World world_;
  std::vector<b2Body*> pieces_;
};

struct Run {
  double allSeconds = 0;
  double restingSeconds = 0;
  std::vector<Pose> poses;
};

// The reference run, each step timed on its own so the drops and the resting tail can be told
// apart; a drop is timed with the step it comes before.
template <class Box>
Run RunBox(Box& box) {
  Run run;
  for (int step = 0; step < kSteps; ++step) {
    if (step == kSteps - kRestingSteps) {
      g_allocations = 0;
      g_countAllocations = true;
    }
    Clock::time_point start = Clock::now();
    if (step % kStepsBetweenDrops == 0 && step / kStepsBetweenDrops < kPieces) box.Add(step / kStepsBetweenDrops);
    box.Step();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.allSeconds += seconds;
    if (step >= kSteps - kRestingSteps) run.restingSeconds += seconds;
  }
  g_countAllocations = false;
  run.poses = box.Poses();
  return run;
}

void BM_ReferenceScene(benchmark::State& state) {
  double engineAll = std::numeric_limits<double>::infinity(), engineResting = engineAll;
  double box2dAll = engineAll, box2dResting = engineAll;
  double poseDifference = 0;
  long meetings = 0, allocations = 0;
  for (auto _ : state) {
    Run bare;
    {
      Box2DBox box;
      bare = RunBox(box);
    }
    Run wrapped;
    {
      EngineBox box;
      wrapped = RunBox(box);
      allocations = g_allocations;
      meetings = box.meetings;
    }
    // The best of the iterations: the machine is shared, and noise only ever adds time.
    engineAll = std::min(engineAll, wrapped.allSeconds);
    engineResting = std::min(engineResting, wrapped.restingSeconds);
    box2dAll = std::min(box2dAll, bare.allSeconds);
    box2dResting = std::min(box2dResting, bare.restingSeconds);
    for (size_t i = 0; i < bare.poses.size(); ++i)
      poseDifference = std::max({poseDifference, static_cast<double>(std::abs(bare.poses[i].x - wrapped.poses[i].x)),
                                 static_cast<double>(std::abs(bare.poses[i].y - wrapped.poses[i].y))});
  }
  state.counters["engine_us_all"] = engineAll / kSteps * 1e6;
  state.counters["box2d_us_all"] = box2dAll / kSteps * 1e6;
  state.counters["ratio_all"] = engineAll / box2dAll;
  state.counters["engine_us_resting"] = engineResting / kRestingSteps * 1e6;
  state.counters["box2d_us_resting"] = box2dResting / kRestingSteps * 1e6;
  state.counters["ratio_resting"] = engineResting / box2dResting;
  state.counters["max_pose_difference"] = poseDifference;
  state.counters["meetings"] = static_cast<double>(meetings);
  state.counters["allocs_per_resting_step"] = static_cast<double>(allocations) / kRestingSteps;
}
BENCHMARK(BM_ReferenceScene)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

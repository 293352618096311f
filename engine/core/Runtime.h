#pragma once
// The running game: clock, input, scenes, timed sequences, tweens, the random source, the
// persistent store, the platform services, and what the run is shown and heard on (screen,
// cameras, render settings, mixer) and written to (trace, log listeners). One exists while the
// game runs; components reach it through Runtime::Current(), and nothing of a run outlives it.
// Frame order:
//   input -> platform service notifications -> fixed steps (FixedUpdate, physics step, contact
//   delivery) -> interpolated body poses -> Update -> timed sequences -> tweens -> LateUpdate ->
//   draw -> end-of-frame waits -> deferred destroys -> pending scene loads -> store flush
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"

namespace engine {

namespace detail {
// What one top-level tree gave the runtime's component lists when it was last walked; stale once
// something in the tree changes (GameObject::TreeChanged). Its unstarted list may hold
// components that have started since.
struct GatheredTree {
  enum List { kUnstarted, kFixedUpdate, kUpdate, kLateUpdate, kLists };
  std::vector<Component*> lists[kLists];
  bool stale = true;

  // Adds the components of `object`, in their order.
  void Add(const GameObject& object);
};
}  // namespace detail

class Mixer;
class TweenManager;
class PrefsStore;

class Runtime {
 public:
  // Fixed steps one frame may run at most; the rest of a long frame is dropped.
  static constexpr int kMaxFixedStepsPerFrame = 8;

  explicit Runtime(std::uint64_t seed = 1);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();

  static Runtime& Current();
  static bool HasCurrent();

  Clock& clock() { return clock_; }
  InputState& input() { return input_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return *tweens_; }
  Rng& random() { return random_; }
  // A second stream for what only shows or sounds (merge bursts, jolts), so adding or changing
  // an effect never shifts the game's own draws.
  Rng& effectsRandom() { return effectsRandom_; }

  // The persistent store; the runtime flushes it at the end of every frame.
  void SetPrefs(std::unique_ptr<PrefsStore> prefs);
  PrefsStore& prefs();
  bool hasPrefs() const { return prefs_ != nullptr; }

  // Ads, analytics, leaderboard, earlier-edition preferences, language, browser.
  Services& services() { return services_; }

  // Game code reaches these through Screen, Camera, RenderSettings, Audio, Trace and Log.
  ScreenState& screen() { return screen_; }
  CameraList& cameras() { return cameras_; }
  RenderSettingsState& renderSettings() { return renderSettings_; }
  Mixer& mixer() { return *mixer_; }
  // Null puts a fresh recording mixer back.
  void SetMixer(std::unique_ptr<Mixer> mixer);
  TraceFile& trace() { return trace_; }
  LogListeners& logListeners() { return logListeners_; }

  // Called in the draw phase (backends hook their renderer here).
  void SetDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }

  // Runs one frame that took `realSeconds` of real time.
  void RunFrame(float realSeconds);
  bool inFrame() const { return inFrame_; }

  // Destruction queue, run at the end of the frame. What is gone by then by other means (a
  // scene unloaded outside a frame) is passed over.
  void RequestDestroy(GameObject* object);
  void RequestDestroy(Component* component);

 private:
  // The components of the active scene trees in scene order: those not started yet (for Start;
  // a component starts once, so the rest never need another look), and for each frame phase
  // those whose class does something in it. Gathered again only once the trees have changed,
  // and then walking only the top-level trees that changed: the others give what they gave
  // last time (detail::GatheredTree). A phase walks the list it was given while callbacks change
  // the trees, and what they make or switch on joins at the next phase.
  using ComponentList = detail::GatheredTree::List;
  static constexpr ComponentList kUnstarted = detail::GatheredTree::kUnstarted;
  static constexpr ComponentList kFixedUpdate = detail::GatheredTree::kFixedUpdate;
  static constexpr ComponentList kUpdate = detail::GatheredTree::kUpdate;
  static constexpr ComponentList kLateUpdate = detail::GatheredTree::kLateUpdate;
  static constexpr int kComponentLists = detail::GatheredTree::kLists;
  void GatherComponents();
  // Calls f(component) for every enabled component of an active object in the list.
  template <class F>
  void ForEachActive(ComponentList list, F&& f);
  void RunStarts();
  void RunPhase(ComponentList list, void (Component::*phase)());
  void ProcessDestroys();

  // Declared first, so they outlive everything of the run that may log, trace or play.
  LogListeners logListeners_;
  TraceFile trace_{logListeners_};
  ScreenState screen_;
  CameraList cameras_;
  RenderSettingsState renderSettings_;
  std::unique_ptr<Mixer> mixer_;
  Clock clock_;
  InputState input_;
  Rng random_;
  Rng effectsRandom_;
  RoutineScheduler routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PrefsStore> prefs_;
  Services services_;
  SceneManager scenes_;
  std::function<void()> draw_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<Component*> components_[kComponentLists];
  unsigned gatheredTrees_ = 0;  // the scene trees components_ was gathered from (0: none)
  // The trees and the components' switches as of the last pass that started every component it
  // could: until either changes, no further component can start.
  unsigned startedTrees_ = 0;
  unsigned startedEnabled_ = 0;
  double fixedAccumulator_ = 0;
  bool inFrame_ = false;
  Runtime* previous_ = nullptr;
};

// Short forms for game code.
namespace Time {
inline float deltaTime() { return Runtime::Current().clock().deltaTime(); }
inline float unscaledDeltaTime() { return Runtime::Current().clock().unscaledDeltaTime(); }
inline double time() { return Runtime::Current().clock().time(); }
inline double unscaledTime() { return Runtime::Current().clock().unscaledTime(); }
inline float timeScale() { return Runtime::Current().clock().timeScale; }
inline void SetTimeScale(float scale) { Runtime::Current().clock().timeScale = scale; }
inline unsigned long long frameCount() { return Runtime::Current().clock().frameCount(); }
}  // namespace Time

inline InputState& Input() { return Runtime::Current().input(); }
inline Rng& Random() { return Runtime::Current().random(); }
inline Rng& EffectsRandom() { return Runtime::Current().effectsRandom(); }
inline SceneManager& Scenes() { return Runtime::Current().scenes(); }
PrefsStore& Prefs();

template <class F>
void Runtime::ForEachActive(ComponentList list, F&& f) {
  GatherComponents();
  // Taken out while it is walked: a frame run from inside a callback gathers lists of its own.
  std::vector<Component*> batch = std::move(components_[list]);
  unsigned gathered = gatheredTrees_;
  gatheredTrees_ = 0;
  for (Component* c : batch)
    if (c->isActiveAndEnabled()) f(*c);
  if (gatheredTrees_ == 0) {
    components_[list] = std::move(batch);
    gatheredTrees_ = gathered;
  }
}

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  Runtime::Current().scenes().ForEachRoot([&](GameObject& root) {
    root.VisitTree(false, [&](const GameObject& o) {
      for (auto& c : o.components())
        if (auto* t = ComponentCast<T>(c.get()); t && c->enabled()) out.push_back(t);
      return true;
    });
  });
  return out;
}

}  // namespace engine

/*
 * Drives one run of the game: a Runtime makes itself current, and RunFrame takes the clock,
 * components, physics, sequences, tweens, drawing and destruction through one fixed order.
 * Component phases read flat lists gathered from the scene trees and rebuilt only when the tree
 * version changes. Destroy requests are queued, and RunFrame carries them out after drawing and
 * the end-of-frame sequences, before pending scene loads.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/audio/RecordingMixer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// Each Runtime remembers the one it replaced, so runtimes nest and must be destroyed in reverse
// order of creation.
Runtime* g_current = nullptr;
}

// The altered seed gives effectsRandom_ a sequence of its own, so draws from it do not shift those
// of random_, and both still repeat for the same seed.
Runtime::Runtime(std::uint64_t seed)
    : mixer_(std::make_unique<RecordingMixer>()), random_(seed),
      effectsRandom_(seed ^ 0x9e3779b97f4a7c15ULL),
      tweens_(std::make_unique<TweenManager>()) {
  previous_ = g_current;
  g_current = this;
}

Runtime::~Runtime() {
  // Components may touch the runtime while they are destroyed, so it stays current until the
  // scenes are gone.
  scenes_.UnloadAll();
  // Saved after the scenes are gone, so values that components write while being destroyed are
  // kept.
  if (prefs_) prefs_->Save();
  g_current = previous_;
}

// Needs a live Runtime; code that may run without one asks HasCurrent first, as Log::Write does.
Runtime& Runtime::Current() { return *g_current; }
bool Runtime::HasCurrent() { return g_current != nullptr; }

void Runtime::SetPrefs(std::unique_ptr<PrefsStore> prefs) { prefs_ = std::move(prefs); }

PrefsStore& Runtime::prefs() { return *prefs_; }

void Runtime::SetMixer(std::unique_ptr<Mixer> mixer) {
  mixer_ = mixer ? std::move(mixer) : std::make_unique<RecordingMixer>();
}

PrefsStore& Prefs() { return Runtime::Current().prefs(); }

void detail::GatheredTree::Add(const GameObject& object) {
  for (auto& c : object.components()) {
    if (!c->started_) lists[kUnstarted].push_back(c.get());
    std::uint8_t phases = c->framePhases();
    if (phases & Component::kFixedUpdates) lists[kFixedUpdate].push_back(c.get());
    if (phases & Component::kUpdates) lists[kUpdate].push_back(c.get());
    if (phases & Component::kLateUpdates) lists[kLateUpdate].push_back(c.get());
  }
}

void Runtime::GatherComponents() {
  if (gatheredTrees_ == detail::sceneTreeVersion) return;
  detail::GatheredTree all;
  for (int list = 0; list < kComponentLists; ++list) {
    // Takes over the old vectors to reuse their storage.
    all.lists[list] = std::move(components_[list]);
    all.lists[list].clear();
  }
  scenes_.ForEachRoot([&](GameObject& root) {
    if (!root.activeInHierarchy_) return;
    // The root's own components are read afresh, while each active child of the root caches the
    // lists of its whole subtree. Only children marked stale are walked again, so a change under
    // one child leaves its siblings' caches in use.
    all.Add(root);
    for (auto& top : root.children_) {
      if (!top->activeInHierarchy_) continue;
      if (!top->gathered_) top->gathered_ = std::make_unique<detail::GatheredTree>();
      detail::GatheredTree& tree = *top->gathered_;
      if (tree.stale) {
        for (auto& list : tree.lists) list.clear();
        top->VisitTree(false, [&tree](const GameObject& o) {
          tree.Add(o);
          return true;
        });
        tree.stale = false;
      }
      // The cached list may still hold components started since it was gathered.
      for (Component* c : tree.lists[kUnstarted])
        if (!c->started_) all.lists[kUnstarted].push_back(c);
      for (int list = kFixedUpdate; list < kComponentLists; ++list)
        all.lists[list].insert(all.lists[list].end(), tree.lists[list].begin(), tree.lists[list].end());
    }
  });
  for (int list = 0; list < kComponentLists; ++list) components_[list] = std::move(all.lists[list]);
  gatheredTrees_ = detail::sceneTreeVersion;
}

void Runtime::RunStarts() {
  GatherComponents();
  if (startedTrees_ == gatheredTrees_ && startedEnabled_ == detail::componentsEnabledVersion) return;
  // Versions are read before the starts run: a Start that adds objects or enables components moves
  // them on, so the next RunStarts does not take the early return.
  unsigned trees = gatheredTrees_, enabled = detail::componentsEnabledVersion;
  ForEachActive(kUnstarted, [](Component& c) {
    // An object already on its way out (a second singleton) never starts.
    if (!c.started_ && !c.gameObject()->destroyRequested_) {
      // Set before the call, so a nested pass cannot start the component twice.
      c.started_ = true;
      c.Start();
    }
  });
  startedTrees_ = trees;
  startedEnabled_ = enabled;
}

void Runtime::RunPhase(ComponentList list, void (Component::*phase)()) {
  // A component created during this frame gets no update before its Start, which comes at the
  // next RunStarts.
  ForEachActive(list, [phase](Component& c) {
    if (c.started_) (c.*phase)();
  });
}

void Runtime::RunFrame(float realSeconds) {
  inFrame_ = true;
  clock_.BeginFrame(realSeconds);
  trace_.SetClock(clock_.frameCount(), clock_.time());
  // Real time: an advertisement counts down while the game clock is frozen.
  services_.Update(clock_.unscaledDeltaTime());

  RunStarts();

  fixedAccumulator_ += clock_.deltaTime();
  int steps = 0;
  // With a fixed step of 0.02 s, a 0.05 s frame runs two steps and carries 0.01 s over, which
  // Interpolate below gets as 0.5. The small slack runs a step that is short only through
  // rounding.
  while (fixedAccumulator_ + 1e-7 >= clock_.fixedDeltaTime && clock_.fixedDeltaTime > 0) {
    if (steps == kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // drop the backlog rather than spiral
      break;
    }
    fixedAccumulator_ -= clock_.fixedDeltaTime;
    ++steps;
    clock_.BeginFixedStep();
    RunPhase(kFixedUpdate, &Component::FixedUpdate);
    if (Scene* scene = scenes_.activeScene()) {
      // Physics steps after FixedUpdate, so what components set there counts in the same step.
      scene->physics().Step(clock_.fixedDeltaTime);
      scene->physics().DeliverContacts();
    }
    clock_.EndFixedStep();
  }
  // Interpolating bodies show where they are between the last two steps.
  if (Scene* scene = scenes_.activeScene(); scene && clock_.fixedDeltaTime > 0)
    scene->physics().Interpolate(static_cast<float>(fixedAccumulator_ / clock_.fixedDeltaTime));

  // Starts what the fixed steps created, so it gets its first Update in this frame.
  RunStarts();
  RunPhase(kUpdate, &Component::Update);
  // Sequences and tweens move things between Update and LateUpdate, so LateUpdate and drawing see
  // this frame's results.
  routines_.ResumeTimed();
  tweens_->Update(clock_.deltaTime(), clock_.unscaledDeltaTime());
  RunPhase(kLateUpdate, &Component::LateUpdate);
  if (draw_) draw_();
  routines_.ResumeEndOfFrame();
  ProcessDestroys();
  inFrame_ = false;
  scenes_.ProcessPendingLoads(clock_.frameCount());
  if (prefs_) prefs_->FlushIfDirty();
  // Comes last, so every phase of the frame has read the same input edges.
  input_.EndFrame();
}

void Runtime::RequestDestroy(GameObject* object) {
  if (object->destroyRequested_ || object->isRoot_) return;
  // The flag takes effect at once: repeated requests are ignored and RunStarts passes the object's
  // components over, though teardown comes later.
  object->destroyRequested_ = true;
  destroyObjects_.push_back(object);
}

void Runtime::RequestDestroy(Component* component) {
  if (component->gameObject()->destroyRequested_) return;  // goes with its object
  // Each once, in the order asked for (memory order would differ from run to run).
  auto queued = [component](const Ref<Component>& c) { return c.Get() == component; };
  if (std::find_if(destroyComponents_.begin(), destroyComponents_.end(), queued) == destroyComponents_.end())
    destroyComponents_.push_back(component);
}

void Runtime::ProcessDestroys() {
  // OnDestroy may ask for more destruction; keep going until the queues are empty.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // The queue is moved out first, so requests made during destruction land in the emptied member
    // and are handled by the next round.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    std::erase_if(components, [](const Ref<Component>& c) { return !c.Get() || c.Get()->gameObject()->destroyRequested_; });
    // Each Ref is checked again here, since destroying one component may have ended a later one in
    // the batch.
    for (const Ref<Component>& ref : components)
      if (Component* c = ref.Get()) c->gameObject()->DestroyComponent(c);

    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    // A descendant of another doomed object goes with its ancestor.
    std::vector<GameObject*> tops;
    for (const Ref<GameObject>& ref : objects) {
      GameObject* o = ref.Get();
      if (!o) continue;
      // If a parent and its child are both queued, only the parent is kept; tearing down the child
      // as well would destroy it twice.
      bool covered = false;
      for (GameObject* p = o->parent_; p; p = p->parent_)
        if (p->destroyRequested_ && !p->isRoot_) covered = true;
      if (!covered) tops.push_back(o);
    }
    for (GameObject* o : tops) o->Teardown();
  }
}

}  // namespace engine

#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex)
    : name_(std::move(name)),
      buildIndex_(buildIndex),
      root_(GameObject::MakeRoot(name_, this)),
      physics_(std::make_unique<PhysicsWorld>()) {}

Scene::~Scene() {
  // Objects go before the physics world their bodies live in.
  root_.reset();
  physics_.reset();
}

GameObject* Scene::CreateObject(std::string objectName, GameObject* parent) {
  return (parent ? parent : root_.get())->CreateChild(std::move(objectName));
}

void Scene::FinishLoading() {
  loading_ = false;
  // Awake and OnEnable for everything built while loading, in tree order. Objects marked to
  // survive loads while the scene was built sit under the persistent root by now; the objects
  // that were there before are awake already and pass through untouched.
  std::vector<GameObject*> order;
  auto collect = [&](const GameObject& o) {
    order.push_back(const_cast<GameObject*>(&o));
    return true;
  };
  root_->VisitTree(false, collect);
  Runtime::Current().scenes().persistentRoot().VisitTree(false, collect);
  for (GameObject* o : order) {
    if (!o->activeInHierarchy() || o->destroyRequested()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) o->AwakeAndEnable(*o->components_[i]);
  }
}

void Scene::Unload() {
  root_->MarkDestroyed();
  while (root_->childCount() > 0) root_->child(root_->childCount() - 1)->Teardown();
}

SceneManager::SceneManager() : persistent_(GameObject::MakeRoot("DontDestroyOnLoad", nullptr)) {}

SceneManager::~SceneManager() = default;

void SceneManager::UnloadAll() {
  if (active_) {
    active_->Unload();
    active_.reset();
  }
  persistent_->MarkDestroyed();
  while (persistent_->childCount() > 0) persistent_->child(persistent_->childCount() - 1)->Teardown();
}

void SceneManager::Register(int buildIndex, std::string name, Builder build) {
  entries_.push_back({buildIndex, std::move(name), std::move(build)});
}

const SceneManager::Entry* SceneManager::Find(int buildIndex) const {
  for (auto& e : entries_)
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

bool SceneManager::HasScene(int buildIndex) const { return Find(buildIndex) != nullptr; }

int SceneManager::BuildIndexOf(std::string_view name) const {
  for (auto& e : entries_)
    if (e.name == name) return e.buildIndex;
  return -1;
}

void SceneManager::LoadScene(int buildIndex) {
  const Entry* entry = Find(buildIndex);
  if (!entry) {
    Log::Error("Scene with build index {} is not registered", buildIndex);
    return;
  }
  // Asked for while a scene is built or torn down (an Awake or OnDestroy), the load waits too:
  // replacing the scene under the load in progress would pull its objects from under it.
  if (loadUnderWay_ || (Runtime::HasCurrent() && Runtime::Current().inFrame())) {
    pending_.push_back({buildIndex, 0, nullptr});
  } else {
    Load(*entry);
  }
}

void SceneManager::LoadScene(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '{}' is not registered", name);
    return;
  }
  LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (!Find(buildIndex)) {
    Log::Error("Scene with build index {} is not registered", buildIndex);
    return op;  // never completes, as a load that cannot start
  }
  unsigned long long frame = Runtime::Current().clock().frameCount();
  pending_.push_back({buildIndex, frame + 1, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '{}' is not registered", name);
    return std::make_shared<AsyncOperation>();
  }
  return LoadSceneAsync(index);
}

void SceneManager::ProcessPendingLoads(unsigned long long frame) {
  // Only the last due request is carried out; earlier ones would be replaced at once anyway.
  // Their operations complete with it, so nobody polls a replaced load forever.
  std::vector<Pending> due, rest;
  for (auto& p : pending_) (p.notBeforeFrame <= frame ? due : rest).push_back(p);
  if (due.empty()) return;
  pending_ = std::move(rest);
  Load(*Find(due.back().buildIndex));
  for (auto& p : due) {
    if (!p.operation) continue;
    p.operation->progress = 1;
    p.operation->isDone = true;
  }
}

void SceneManager::Load(const Entry& entry) {
  loadUnderWay_ = true;
  if (active_) {
    active_->Unload();
    active_.reset();
  }
  active_ = std::make_unique<Scene>(entry.name, entry.buildIndex);
  if (Trace::IsOpen()) Trace::Scene(entry.name, entry.buildIndex);
  active_->BeginLoading();
  entry.build(*active_);
  active_->FinishLoading();
  loadUnderWay_ = false;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Only whole top-level trees survive; a child goes with its top-level ancestor.
  GameObject* top = object;
  while (top->parent()) top = top->parent();
  if (!top->parent_) {
    Log::Error("{} is a template, not a scene object; it cannot survive scene loads", object->name);
    return;
  }
  if (top->parent_ == persistent_.get()) return;
  auto& from = top->parent_->children_;
  auto it = std::find_if(from.begin(), from.end(), [top](auto& p) { return p.get() == top; });
  std::unique_ptr<GameObject> moved = std::move(*it);
  from.erase(it);
  moved->parent_ = persistent_.get();
  moved->SetSceneRecursive(nullptr, false);
  persistent_->children_.push_back(std::move(moved));
  ++detail::sceneTreeVersion;
}

GameObject* FindObject(std::string_view name) {
  GameObject* found = nullptr;
  Runtime::Current().scenes().ForEachRoot([&](GameObject& root) {
    if (found) return;
    root.VisitTree(false, [&](const GameObject& o) {
      if (!o.isRoot_ && o.name == name) found = const_cast<GameObject*>(&o);
      return found == nullptr;
    });
  });
  return found;
}

}  // namespace engine

#pragma once
// A scene: a tree of live objects under a hidden root, with its own physics world.
// Scenes are registered with the SceneManager by build index and name and built by a function.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class PhysicsWorld;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  // A new active object at the top of the scene, or under `parent`.
  GameObject* CreateObject(std::string objectName, GameObject* parent = nullptr);
  // The hidden root that holds the scene's top-level objects.
  GameObject& root() { return *root_; }
  PhysicsWorld& physics() { return *physics_; }

  // While a scene is being built, Awake waits until the whole scene exists.
  bool loading() const { return loading_; }
  void BeginLoading() { loading_ = true; }
  void FinishLoading();

  // Tears the tree down: OnDisable and OnDestroy for every object, the last top-level object
  // first (so managers built first outlive the objects that use them), each tree in tree order.
  void Unload();

 private:
  std::string name_;
  int buildIndex_;
  std::unique_ptr<GameObject> root_;
  std::unique_ptr<PhysicsWorld> physics_;
  bool loading_ = false;
};

struct AsyncOperation {
  bool isDone = false;
  float progress = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  SceneManager();
  ~SceneManager();

  void Register(int buildIndex, std::string name, Builder build);
  bool HasScene(int buildIndex) const;
  int BuildIndexOf(std::string_view name) const;  // -1 when unknown

  // Replaces the active scene. Inside a frame the load happens at its end; outside one, at once;
  // during another load, at the end of the next frame.
  void LoadScene(int buildIndex);
  void LoadScene(std::string_view name);
  // Completes on a later frame; poll the operation's isDone.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  Scene* activeScene() const { return active_.get(); }
  int activeBuildIndex() const { return active_ ? active_->buildIndex() : -1; }

  // Moves a top-level object to the persistent root, which survives every load.
  void DontDestroyOnLoad(GameObject* object);
  GameObject& persistentRoot() { return *persistent_; }

  // Called by the runtime at the end of each frame.
  void ProcessPendingLoads(unsigned long long frame);
  void UnloadAll();

  // Every live tree: the active scene, then the persistent objects.
  template <class F>
  void ForEachRoot(F&& f) {
    if (active_) f(active_->root());
    f(*persistent_);
  }

 private:
  struct Entry {
    int buildIndex;
    std::string name;
    Builder build;
  };
  struct Pending {
    int buildIndex;
    unsigned long long notBeforeFrame;
    std::shared_ptr<AsyncOperation> operation;
  };
  const Entry* Find(int buildIndex) const;
  void Load(const Entry& entry);

  std::vector<Entry> entries_;
  std::vector<Pending> pending_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<GameObject> persistent_;
  bool loadUnderWay_ = false;
};

// Active objects holding a T, in scene order (active scene, then persistent objects).
template <class T>
std::vector<T*> FindObjectsOfType();
template <class T>
T* FindObjectOfType() {
  auto all = FindObjectsOfType<T>();
  return all.empty() ? nullptr : all.front();
}
// First active object with this name, depth-first in scene order.
GameObject* FindObject(std::string_view name);

}  // namespace engine

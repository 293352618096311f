#pragma once
// An object of the scene tree: name, layer, active flag, transform, components and children.
// Objects are created through a Scene (live) or as templates (MakeTemplate); a template is a
// tree kept outside every scene that Instantiate deep-copies.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Referable {
 public:
  std::string name;
  int layer = 0;
  std::string tag;

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // The live scene this object belongs to; null for templates and persistent objects outside
  // any scene tree.
  Scene* scene() const { return scene_; }
  bool isTemplate() const { return isTemplate_; }
  // The template this object was copied from (what pools match on), or null.
  GameObject* templateSource() const { return templateSource_; }
  bool destroyRequested() const { return destroyRequested_; }

  // A pool hands this object out again: references to its earlier life, to it or to its
  // components, go stale. Children are objects of their own and keep theirs.
  void BeginNewLife();

  // Null for a top-level object.
  GameObject* parent() const { return parent_ && !parent_->isRoot_ ? parent_ : nullptr; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int index) const { return children_[static_cast<size_t>(index)].get(); }
  GameObject* CreateChild(std::string childName);
  // First descendant with this name, depth-first in child order (this object excluded).
  GameObject* FindDescendant(std::string_view descendantName) const;
  bool IsDescendantOf(const GameObject* ancestor) const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then descendants depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject& o) {
      for (auto& c : o.components_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Depth-first walk in child order; `visit` returns false to stop. Inactive subtrees are
  // skipped unless includeInactive.
  template <class F>
  bool VisitTree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (auto& c : children_)
      if (!c->VisitTree(includeInactive, visit)) return false;
    return true;
  }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class ObjectFactory;
  friend class SceneManager;
  friend class Runtime;
  friend std::unique_ptr<GameObject> MakeTemplate(std::string name);
  friend GameObject* FindObject(std::string_view name);

  explicit GameObject(std::string objectName);

  void Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);
  void AwakeAndEnable(Component& c);
  void MoveTo(GameObject* newParent, int index);
  // OnTransformParentChanged for every component of the subtree.
  void TellParentChanged();
  void SetSceneRecursive(Scene* scene, bool isTemplate);
  static std::unique_ptr<GameObject> MakeRoot(std::string rootName, Scene* scene);
  // Marks the subtree as going away so later Destroy calls on it are ignored.
  void MarkDestroyed();
  // OnDisable and OnDestroy for the subtree, then detaches it from its parent (freeing it).
  void Teardown();
  void DestroyComponent(Component* component);
  // Something a walk of the active trees would meet changed in this object: the trees' version
  // moves on and its top-level tree's gathered components go stale.
  void TreeChanged();

  Transform transform_{this};
  GameObject* parent_ = nullptr;  // the scene's hidden root for top-level objects
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  GameObject* templateSource_ = nullptr;
  // For a top-level object: the components Runtime::GatherComponents last found in its tree.
  std::unique_ptr<detail::GatheredTree> gathered_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool isRoot_ = false;
  bool destroyRequested_ = false;
};

// A new, empty template root (active, outside every scene).
std::unique_ptr<GameObject> MakeTemplate(std::string name);

// Deep copy of `original` (a template or a live object) under `parent` (or at the top of the
// active scene), placed at a world position and rotation. Components copy-construct, references
// into the copied tree are remapped, then Awake and OnEnable run on the copy.
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

// Destruction happens at the end of the frame: OnDisable, OnDestroy, then the object is gone.
void Destroy(GameObject* object);
void Destroy(Component* component);

// Remaps references of a copied component: pointers into the copied tree move to their copies;
// pointers elsewhere are kept.
class ReferenceMap {
 public:
  template <class T>
  void operator()(T*& ref) const {
    if (!ref) return;
    if constexpr (std::is_base_of_v<Component, T>) {
      auto it = components_.find(static_cast<const Component*>(ref));
      if (it != components_.end()) ref = static_cast<T*>(it->second);
    } else if constexpr (std::is_same_v<T, GameObject>) {
      auto it = objects_.find(ref);
      if (it != objects_.end()) ref = it->second;
    } else if constexpr (std::is_same_v<T, Transform>) {
      auto it = objects_.find(ref->gameObject());
      if (it != objects_.end()) ref = &it->second->transform();
    } else {
      static_assert(sizeof(T) == 0, "references are to objects, transforms or components");
    }
  }
  template <class T>
  void operator()(Ref<T>& ref) const {
    T* target = ref.Get();
    (*this)(target);
    ref = target;
  }
  template <class R>
  void operator()(std::vector<R>& refs) const {
    for (R& r : refs) (*this)(r);
  }

  void AddObject(const GameObject* from, GameObject* to) { objects_[from] = to; }
  void AddComponent(const Component* from, Component* to) { components_[from] = to; }

 private:
  std::unordered_map<const GameObject*, GameObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

inline bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <class T>
bool ClaimInstance(T*& instance, T* self) {
  if (instance && instance != self) {
    Destroy(self->gameObject());
    return false;
  }
  instance = self;
  return true;
}

}  // namespace engine

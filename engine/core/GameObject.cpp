/*
 * Builds, moves, switches and frees the object tree, and fires the component callbacks that go
 * with each change. A parent owns its children through unique_ptr, and activeInHierarchy_ caches
 * an object's own flag combined with its ancestors'. RefreshActive pushes that cache down the
 * tree; placing a copy, reparenting and teardown go through it. Instantiate copies a whole tree
 * inert, remaps its references, then places it, which wakes it under an active parent. Destroy
 * only passes a request to the Runtime, while Teardown and DestroyComponent do the freeing.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) { ++detail::sceneTreeVersion; }

GameObject::~GameObject() {
  TreeChanged();
  // Children first, then components, so a component never outlives the objects it refers to
  // in its own subtree.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::CreateChild(std::string childName) {
  auto child = std::unique_ptr<GameObject>(new GameObject(std::move(childName)));
  GameObject* raw = child.get();
  raw->parent_ = this;
  raw->scene_ = scene_;
  raw->isTemplate_ = isTemplate_;
  // A new child has activeSelf_ true and no components, so the parent's cached flag is already
  // right for it and no callback is due.
  raw->activeInHierarchy_ = activeInHierarchy_;
  children_.push_back(std::move(child));
  raw->TreeChanged();
  return raw;
}

GameObject* GameObject::FindDescendant(std::string_view descendantName) const {
  for (auto& c : children_) {
    if (c->name == descendantName) return c.get();
    if (GameObject* found = c->FindDescendant(descendantName)) return found;
  }
  return nullptr;
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // The reference survives growth of components_, since the vector holds unique_ptrs and the
  // component itself does not move.
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  ++detail::componentsVersion;
  TreeChanged();
  // In a template or a loading scene the component is only stored; neither Awake nor OnEnable runs
  // here.
  bool deferred = isTemplate_ || (scene_ && scene_->loading());
  if (!deferred && activeInHierarchy_) AwakeAndEnable(c);
}

void GameObject::AwakeAndEnable(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Tested after Awake, which may have disabled the component or deactivated its object. A
  // component whose flag is off is awoken but gets no OnEnable.
  if (c.enabled_ && activeInHierarchy_ && !c.enabledCalled_ && !destroyRequested_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

void GameObject::BeginNewLife() {
  EndLife();
  for (auto& c : components_) c->EndLife();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Without a parent_ this passes false, so a detached object stays inactive in the hierarchy
  // whatever its own flag says.
  RefreshActive(parent_ && parent_->activeInHierarchy_);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = !isTemplate_ && activeSelf_ && parentActive;
  // An unchanged result ends the walk, because the subtree already agrees with it. When a parent
  // is switched on, a child with activeSelf_ false computes false, equal to its cached false, and
  // its descendants are not visited.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  TreeChanged();
  bool deferred = scene_ && scene_->loading();
  // Index loops: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (now) {
      if (!deferred) AwakeAndEnable(c);
    } else {
      if (c.enabledCalled_) {
        // Cleared before the call, so a nested deactivation or SetEnabled(false) cannot fire
        // OnDisable twice.
        c.enabledCalled_ = false;
        c.OnDisable();
      }
      Runtime::Current().routines().StopAll(&c);
    }
    if (activeInHierarchy_ != now) return;  // a callback flipped us again; that call finished the job
  }
  // Passes the live flag, not `now`: a child's callback may switch this object meanwhile, and the
  // remaining children must follow the newer state.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::SetSceneRecursive(Scene* scene, bool isTemplate) {
  scene_ = scene;
  isTemplate_ = isTemplate;
  for (auto& c : children_) c->SetSceneRecursive(scene, isTemplate);
}

void GameObject::MoveTo(GameObject* newParent, int index) {
  GameObject* oldParent = parent_;
  // Only an object held in some parent's children_ can be moved; a scene root or a template's top
  // is left as it is.
  if (!oldParent) return;
  GameObject* target = newParent;
  if (!target) {
    // To the top of the tree this object lives in.
    target = oldParent;
    while (target->parent_) target = target->parent_;
  }
  if (target == this || target->IsDescendantOf(this)) {
    Log::Error("cannot parent {} under its own descendant {}", name, target->name);
    return;
  }
  TreeChanged();  // the tree it leaves
  auto& from = oldParent->children_;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  // Holding the pointer here keeps this object alive between the erase and the insert.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  auto& to = target->children_;
  // The index counts positions after the removal; a negative or too large one appends. Moving A to
  // 2 within [A, B, C] first leaves [B, C], so the result is [B, C, A].
  size_t at = index < 0 || static_cast<size_t>(index) > to.size() ? to.size() : static_cast<size_t>(index);
  to.insert(to.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
  parent_ = target;
  TreeChanged();  // the tree it joins
  // Must precede RefreshActive, which reads isTemplate_ and the scene's loading state.
  if (target->scene_ != scene_ || target->isTemplate_ != isTemplate_) SetSceneRecursive(target->scene_, target->isTemplate_);
  RefreshActive(target->activeInHierarchy_);
  // Sent after any OnEnable or OnDisable the move caused; reordering under the same parent sends
  // nothing.
  if (target != oldParent) TellParentChanged();
}

void GameObject::TellParentChanged() {
  // Index loops: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnTransformParentChanged();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->TellParentChanged();
}

std::unique_ptr<GameObject> MakeTemplate(std::string name) {
  auto t = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  t->isTemplate_ = true;
  return t;
}

// Builds detached copies of object trees: a copy is inert (like a template) until it is placed.
class ObjectFactory {
 public:
  static std::unique_ptr<GameObject> Copy(const GameObject& original, ReferenceMap& map,
                                          std::vector<Component*>& copies) {
    auto copy = std::unique_ptr<GameObject>(new GameObject(original.name));
    copy->layer = original.layer;
    copy->tag = original.tag;
    // Only the object's own flag is copied; activeInHierarchy_ stays false until Place refreshes
    // it.
    copy->activeSelf_ = original.activeSelf_;
    copy->isTemplate_ = true;
    copy->transform_.CopyLocalFrom(original.transform_);
    copy->templateSource_ = original.templateSource_;
    map.AddObject(&original, copy.get());
    for (auto& c : original.components_) {
      std::unique_ptr<Component> cc = c->Clone();
      cc->owner_ = copy.get();
      cc->awoken_ = cc->started_ = cc->enabledCalled_ = false;
      map.AddComponent(c.get(), cc.get());
      copies.push_back(cc.get());
      copy->components_.push_back(std::move(cc));
      ++detail::componentsVersion;
    }
    for (auto& child : original.children_) {
      auto cc = Copy(*child, map, copies);
      cc->parent_ = copy.get();
      copy->children_.push_back(std::move(cc));
    }
    return copy;
  }

  static GameObject* Place(std::unique_ptr<GameObject> copy, GameObject& parent, const Vec3* position,
                           const Quat* rotation, const GameObject* source) {
    GameObject* raw = copy.get();
    // Only the top of the copy is given `source`; objects below keep the templateSource_ that Copy
    // carried over. If template T is copied to A, and A to B, both A and B name T.
    copy->templateSource_ = const_cast<GameObject*>(source);
    copy->parent_ = &parent;
    copy->SetSceneRecursive(parent.scene_, parent.isTemplate_);
    parent.children_.push_back(std::move(copy));
    if (position) raw->transform_.SetPosition(*position);
    if (rotation) raw->transform_.SetRotation(*rotation);
    // Comes last because it can run Awake and OnEnable, which should find the parent, scene and
    // position already set.
    if (!raw->isTemplate_) raw->RefreshActive(parent.activeInHierarchy_);
    return raw;
  }
};

namespace {
GameObject* InstantiateImpl(const GameObject& original, const Vec3* position, const Quat* rotation,
                            GameObject* parent) {
  ReferenceMap map;
  std::vector<Component*> copies;
  auto copy = ObjectFactory::Copy(original, map, copies);
  // Waits until the whole tree is copied, since a component may refer to an object that Copy
  // reaches later.
  for (Component* c : copies) c->VisitReferences(map);
  // Pools match on the template a piece came from.
  const GameObject* source = original.isTemplate() && !original.templateSource() ? &original : original.templateSource();
  GameObject* target = parent;
  if (!target) {
    Scene* scene = Scenes().activeScene();
    if (!scene) {
      Log::Error("Instantiate of {} without an active scene", original.name);
      // The unplaced copy is freed with its unique_ptr; nothing in it was awoken, so no OnDestroy
      // is owed.
      return nullptr;
    }
    target = &scene->root();
  }
  return ObjectFactory::Place(std::move(copy), *target, position, rotation, source);
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  return InstantiateImpl(original, &position, &rotation, parent);
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
  return InstantiateImpl(original, nullptr, nullptr, parent);
}

void Destroy(GameObject* object) {
  if (object) Runtime::Current().RequestDestroy(object);
}

void Destroy(Component* component) {
  if (component) Runtime::Current().RequestDestroy(component);
}

}  // namespace engine

namespace engine {

std::unique_ptr<GameObject> GameObject::MakeRoot(std::string rootName, Scene* scene) {
  auto root = std::unique_ptr<GameObject>(new GameObject(std::move(rootName)));
  root->isRoot_ = true;
  root->scene_ = scene;
  // Set directly, as there is no parent to derive it from; top-level objects get their
  // parentActive from this flag.
  root->activeInHierarchy_ = true;
  return root;
}

void GameObject::MarkDestroyed() {
  destroyRequested_ = true;
  for (auto& c : children_) c->MarkDestroyed();
}

void GameObject::Teardown() {
  Runtime& rt = Runtime::Current();
  // Marked before any callback runs, so AwakeAndEnable gives no OnEnable to a component that a
  // callback adds in this subtree.
  MarkDestroyed();
  // Leaving the hierarchy first gives every enabled component its OnDisable.
  bool wasActive = activeInHierarchy_;
  if (wasActive) {
    activeSelf_ = false;
    RefreshActive(false);
  }
  // Inactive objects must be included, as the subtree has just been switched off. OnDestroy runs
  // parent first, and only on components that had their Awake.
  VisitTree(true, [&](const GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      rt.routines().StopAll(&c);
      if (c.awoken_) c.OnDestroy();
    }
    rt.tweens().KillTarget(&o);
    return true;
  });
  // An object without a parent_ has its owner elsewhere, so it gets the callbacks but is not freed
  // here.
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
    if (it != siblings.end()) {
      std::unique_ptr<GameObject> self = std::move(*it);
      // Erased from the list before it is destroyed, so the siblings hold no empty entry while
      // destructors run. parent_ stays set, which lets the destructor's TreeChanged still reach
      // the top of the tree.
      siblings.erase(it);
      self.reset();  // `this` is gone from here on
    }
  }
}

void GameObject::DestroyComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == component; });
  // A component not held by this object is ignored, with no callback and no version change.
  if (it == components_.end()) return;
  Component& c = **it;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
  Runtime::Current().routines().StopAll(&c);
  if (c.awoken_) c.OnDestroy();
  // OnDestroy may have added components; find it again.
  it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == component; });
  if (it != components_.end()) components_.erase(it);
  ++detail::componentsVersion;
  TreeChanged();
}

void GameObject::TreeChanged() {
  ++detail::sceneTreeVersion;
  // The climb uses parent(), which hides the scene root, so it stops at the top-level object. Only
  // that tree's gathered list goes stale; the scene's other trees keep theirs.
  GameObject* top = this;
  while (top->parent()) top = top->parent();
  if (top->gathered_) top->gathered_->stale = true;
}

}  // namespace engine

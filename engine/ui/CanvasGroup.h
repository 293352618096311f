#pragma once
// A fade group: the opacity, interactivity and touch blocking of an object and everything below
// it. Groups nest: alphas multiply and either flag cleared anywhere above holds, up to a group
// that ignores its parents. A group faded to alpha 0 is hidden: nothing in it is drawn or touched.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Behaviour<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// What the enabled groups on an object and its ancestors say about it.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Folds in one group further up the tree.
  void Add(const CanvasGroup& group);
};

GroupState GroupStateAt(const GameObject& object);

}  // namespace engine

/*
 * Folds the enabled groups met on the way up from an object into one state, ending at a group that
 * ignores its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void GroupState::Add(const CanvasGroup& group) {
  alpha *= group.alpha;
  interactable = interactable && group.interactable;
  blocksRaycasts = blocksRaycasts && group.blocksRaycasts;
}

GroupState GroupStateAt(const GameObject& object) {
  GroupState state;
  for (const GameObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (auto& c : o->components()) {
      CanvasGroup* group = ComponentCast<CanvasGroup>(c.get());
      if (!group || !group->isActiveAndEnabled()) continue;
      state.Add(*group);
      // The break waits for the object's remaining components, so another group beside this one
      // still counts.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return state;
}

}  // namespace engine

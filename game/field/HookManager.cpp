/*
 * Fires the animator's "open" trigger on a drop event. The subscription is made in Awake and the
 * animator is fetched in Start; a drop that finds no animator only writes the log line.
 */
#include "game/field/HookManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/field/FruitManager.h"

namespace game {

void HookManager::Awake() { subscriptions_.push_back(FruitManager::onDrop.Subscribe([this] { DropCallback(); })); }

void HookManager::Start() { animatorHook = GetComponent<engine::Animator>(); }

void HookManager::OnDestroy() { subscriptions_.clear(); }

void HookManager::VisitReferences(engine::ReferenceMap& map) { map(animatorHook); }

void HookManager::DropCallback() {
  engine::Log::Info("drop");
  if (animatorHook) animatorHook->SetTrigger("open");
}

}  // namespace game

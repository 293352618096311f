/*
 * Turns two FruitManager events into animator triggers: an index picks one of five pointing
 * triggers, and a drop fires the release. The subscriptions hold lambdas that capture this object,
 * so they are cleared when it is destroyed.
 */
#include "game/field/Hand.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/field/FruitManager.h"

namespace game {

const std::array<int, 5>& Hand::BackTriggers() {
  static const std::array<int, 5> triggers{
      engine::Animator::StringToHash("Back1"), engine::Animator::StringToHash("Back2"),
      engine::Animator::StringToHash("Back3"), engine::Animator::StringToHash("Back4"),
      engine::Animator::StringToHash("Back5")};
  return triggers;
}

void Hand::Awake() {
  subscriptions_.push_back(FruitManager::onNext.Subscribe([this](int n) { NextInt(n); }));
  subscriptions_.push_back(FruitManager::onDrop.Subscribe([this] { DropCallback(); }));
}

void Hand::OnDestroy() { subscriptions_.clear(); }

void Hand::VisitReferences(engine::ReferenceMap& map) { map(animator); }

void Hand::NextInt(int number) {
  const auto& triggers = BackTriggers();
  // The range check comes before the subtraction, keeping the array index in 0..4: 2 reads slot 1,
  // while 0 or 9 becomes 4 and reads slot 3.
  if (number < 1 || number > static_cast<int>(triggers.size())) number = 4;
  if (animator) animator->SetTrigger(triggers[static_cast<size_t>(number - 1)]);
}

void Hand::DropCallback() {
  if (animator) animator->SetTrigger("ReleaseTrigger");
}

}  // namespace game

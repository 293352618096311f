/*
 * Shows the notice on each onRewardedFailed event and hides it again from a routine.
 */
#include "game/shell/AdNotice.h"

#include "engine/core/GameObject.h"
#include "game/services/AdsManagerMax.h"

namespace game {

void AdNotice::Awake() {
  subscriptions_.push_back(AdsManagerMax::onRewardedFailed.Subscribe([this] { Show(); }));
}

void AdNotice::OnDestroy() { subscriptions_.clear(); }

void AdNotice::VisitReferences(engine::ReferenceMap& map) { map(notice); }

void AdNotice::Show() {
  if (!notice) return;
  notice->SetActive(true);
  // A repeated failure restarts the full wait; otherwise the earlier routine would hide the notice
  // too soon.
  StopRoutine(hide_);
  hide_ = StartRoutine(HideLater());
}

engine::Routine AdNotice::HideLater() {
  co_await engine::WaitRealtime(seconds);
  notice->SetActive(false);
}

}  // namespace game

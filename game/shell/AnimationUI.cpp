/*
 * Plays the lists of entrance animations each time the object is enabled, either at once or after
 * a real-time delay. Every list is started in the same call, and the entries' own delays stagger
 * them. Scale, Move and FadeIn put an element in its starting state immediately, so it waits there
 * until its tween begins. Entries without an object are skipped.
 */
#include "game/shell/AnimationUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"

namespace game {

namespace {
// The scroll view settles this long (real time) after the pop-ins start.
constexpr double kScrollSettleSeconds = 0.5;
const engine::Vec2 kGoalPosition(0, -200);
}  // namespace

void AnimationUI::OnEnable() {
  // Read again at each showing, so a level change is noticed the next time; a missing key counts
  // as the first level, 0.
  level = engine::Prefs().GetInt("CurrentLevelIndex", 0);
  if (delayAnim > 0) StartRoutine(DelayedStart());
  else StartAll();
}

void AnimationUI::VisitReferences(engine::ReferenceMap& map) {
  for (UIScaleAnim& a : scaleAnim) map(a.uiObj);
  for (UIRotateAnim& a : rotateAnim) map(a.uiObj);
  for (UIMoveAnim& a : moveAnim) map(a.uiObj);
  for (UIFadeInAnim& a : fadeInAnim) map(a.uiObj);
  for (UIFadeOutAnim& a : fadeOutAnim) map(a.uiObj);
  map(goal);
  map(goalStart);
  map(scrollrect);
}

engine::Routine AnimationUI::DelayedStart() {
  auto* group = GetComponent<engine::CanvasGroup>();
  if (group) group->alpha = 0;
  // Real time: a frozen game clock does not hold the panel back.
  co_await engine::WaitRealtime(delayAnim);
  // There is no wait between this and StartAll, so the elements take their starting states before
  // a frame can show them at rest.
  if (group) group->alpha = 1;
  StartAll();
  if (level == 0 && goal) {
    if (goalStart) goalStart->SetActive(false);
    goal->SetAnchoredPosition(kGoalPosition);
  }
}

void AnimationUI::StartAll() {
  Scale();
  FadeIn();
  FadeOut();
  Move();
  Rotate();
}

void AnimationUI::Scale() {
  for (const UIScaleAnim& a : scaleAnim) {
    if (!a.uiObj) continue;
    engine::Transform& t = *a.uiObj->transform();
    auto* button = a.uiObj->gameObject()->GetComponentInChildren<engine::Button>(true);
    // The button stays off through both the delay and the pop-in: with a delay of 0.2 and a
    // duration of 0.3, it works again after 0.5 seconds of tween time.
    if (button) button->SetEnabled(false);
    t.SetLocalScale(engine::Vec3(a.initialScale));
    engine::DOScale(t, a.targetScale, a.duration)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(a.delay)
        .OnComplete([button] {
          if (button) button->SetEnabled(true);
        });
  }
  if (scrollrect) {
    // The scroll view comes back after a fixed time, whatever the lengths of the pop-ins, so much
    // longer ones need kScrollSettleSeconds raised too.
    scrollrect->SetEnabled(false);
    StartRoutine(EnableScrollLater());
  }
}

engine::Routine AnimationUI::EnableScrollLater() {
  co_await engine::WaitRealtime(kScrollSettleSeconds);
  if (scrollrect) scrollrect->SetEnabled(true);
}

void AnimationUI::FadeIn() {
  for (const UIFadeInAnim& a : fadeInAnim) {
    if (!a.uiObj) continue;
    // A fade group fades the object together with its children, a graphic only itself. An object
    // lacking the chosen component is skipped.
    if (a.canvas) {
      auto* group = a.uiObj->GetComponent<engine::CanvasGroup>();
      if (!group) continue;
      group->alpha = a.initialOpacity;
      engine::DOFade(*group, a.targetOpacity, a.duration).SetEase(engine::Ease::OutQuad).SetDelay(a.delay);
    } else {
      auto* graphic = a.uiObj->GetComponent<engine::Graphic>();
      if (!graphic) continue;
      // A negative starting opacity is raised to 0 here.
      graphic->color.a = a.initialOpacity > 0 ? a.initialOpacity : 0;
      engine::DOFade(*graphic, a.targetOpacity, a.duration).SetEase(engine::Ease::OutQuad).SetDelay(a.delay);
    }
  }
}

// Sets no starting opacity, so each graphic fades from whatever it has when its tween begins.
void AnimationUI::FadeOut() {
  for (const UIFadeOutAnim& a : fadeOutAnim) {
    auto* graphic = a.uiObj ? a.uiObj->GetComponent<engine::Graphic>() : nullptr;
    if (graphic) engine::DOFade(*graphic, 0, a.duration).SetEase(a.easeType).SetDelay(a.delay);
  }
}

void AnimationUI::Move() {
  for (const UIMoveAnim& a : moveAnim) {
    if (!a.uiObj) continue;
    a.uiObj->SetAnchoredPosition(a.initialPosition);
    engine::DOAnchorPos(*a.uiObj, a.targetPosition, a.duration).SetEase(engine::Ease::OutBack).SetDelay(a.delay);
  }
}

void AnimationUI::Rotate() {
  for (const UIRotateAnim& a : rotateAnim) {
    if (!a.uiObj) continue;
    // A quarter turn every `duration`, each continuing where the last ended.
    engine::DORotate(*a.uiObj->transform(), engine::Vec3(0, 0, 90), a.duration, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
  }
}

}  // namespace game

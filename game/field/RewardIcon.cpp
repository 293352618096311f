/*
 * Flies an icon along a curve and pays its reward at the end. Fly starts the scale, fade and
 * movement tweens; the movement's completion calls Arrive, whose fade or delay ends in Pay. The
 * flying flag stays set from Fly until Pay, so the icon is not offered as idle in between.
 */
#include "game/field/RewardIcon.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/field/MergeManager.h"

namespace game {

// Every callback below holds the icon alone: std::function keeps a pointer in its own room, so
// a flight costs the heap nothing.
void RewardIcon::Fly(engine::Vec2 start, engine::Vec2 end, int amount, int arc) {
  rect_ = GetComponent<engine::RectTransform>();
  image_ = GetComponent<engine::Image>();
  start_ = start;
  end_ = end;
  // The midpoint is shifted sideways by the arc and by 50 in y: from (0, 0) to (100, 200) with arc
  // -40 it is (10, 150).
  control_ = (start + end) * 0.5f + engine::Vec2(static_cast<float>(arc), 50.0f);
  amount_ = amount;
  arc_ = arc;
  flying_ = true;

  engine::GameObject* icon = gameObject();
  engine::Transform& t = icon->transform();
  rect_->SetAnchoredPosition(start);
  t.SetLocalScale(engine::Vec3(0.8f));
  engine::DOScale(t, 1.0f, 0.8f).SetEase(engine::Ease::InQuad);
  if (engine::Image* image = image_) {
    engine::To<float>([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 1.0f, 0.4f)
        .SetTarget(icon);
  }
  engine::To<float>([] { return 0.0f; }, [this](float p) { MoveAlongBow(p); }, 1.0f, 0.8f)
      .SetEase(engine::Ease::InOutQuad)
      .SetTarget(icon)
      .OnComplete([this] { Arrive(); });
}

void RewardIcon::VisitReferences(engine::ReferenceMap& map) {
  map(rect_);
  map(image_);
}

void RewardIcon::MoveAlongBow(float progress) {
  float q = 1 - progress;
  // A quadratic Bezier curve: halfway it weighs start, control and end by 0.25, 0.5 and 0.25, so
  // the path bulges by half the control point's shift.
  rect_->SetAnchoredPosition(q * q * start_ + 2 * q * progress * control_ + progress * progress * end_);
}

void RewardIcon::Arrive() {
  engine::GameObject* icon = gameObject();
  engine::DOScale(icon->transform(), 1.5f, 0.2f).SetEase(engine::Ease::InOutQuad);
  engine::Image* image = image_;
  if (!image) {
    // With no image to fade, a delay of the same length still brings the payment.
    engine::DelayedCall(0.2f, [this] { Pay(); }).SetTarget(icon);
    return;
  }
  engine::To<float>([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 0.0f, 0.2f)
      .SetTarget(icon)
      .OnComplete([this] { Pay(); });
}

void RewardIcon::Pay() {
  // Hidden and free before the payment, which may start another flight.
  gameObject()->SetActive(false);
  flying_ = false;
  MergeManager::PayReward(amount_, arc_);
}

}  // namespace game

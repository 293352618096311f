/*
 * Moves the content's anchored position in answer to drags, the wheel and code, and keeps it over
 * the view. The pointer handlers place the content at once; LateUpdate then springs it back or
 * lets it glide, learns the velocity while a drag lasts, and compares the result with the
 * remembered state to tell the listeners. CalculateOffset is the shared rule for how far content
 * has left the view, and the movement types differ in how they apply it. OnDrag has no effect
 * until OnBeginDrag has found the cursor on the view's plane.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// Distance past an edge that a pull of `overStretching` reaches: it never gets to a view size.
float RubberDelta(float overStretching, float viewSize) {
  // The result grows ever more slowly with the pull: 100 units in a view of 200 give (1 - 1 /
  // 1.275) * 200, about 43. The sign of the pull is kept.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (Game Programming Gems 4, 1.10).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime) {
  // Keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x), which keeps the spring stable over long frames: a smooth time of 0.1 and
  // a frame of 0.02 give x = 0.4 and a decay of about 0.67.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * deltaTime;
  speed = (speed - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // No overshoot past the target.
  if ((target - current > 0) == (result > target)) {
    result = target;
    // The result is the target by now, so the speed becomes zero. The division needs a deltaTime
    // above zero, which LateUpdate checks before calling.
    speed = (result - target) / deltaTime;
  }
  return result;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const { return viewport ? viewport : GetComponent<RectTransform>(); }

Rect ScrollRect::ViewBounds() const {
  const RectTransform* view = viewRect();
  return view ? view->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
  const RectTransform* view = viewRect();
  if (!content || !view) return {};
  auto corners = content->GetWorldCorners();
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vec3& corner : corners) {
    // Taken into the view's space corner by corner, so content that is rotated or scaled against
    // the view still gets a box that can be compared with ViewBounds.
    Vec2 p(view->transform()->InverseTransformPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Vec2 size = hi - lo, center = (lo + hi) * 0.5f;
  Rect viewBounds = ViewBounds();
  Vec2 excess = Vec2(viewBounds.width, viewBounds.height) - size;
  for (int axis = 0; axis < 2; ++axis) {
    if (excess[axis] <= 0) continue;
    // The pivot decides which side the padding goes to. Content 60 high in a view of 100 with its
    // pivot at the top (1) has 40 to spare: the centre drops by 20 and the height becomes 100, so
    // the top edge stays where it was.
    center[axis] -= excess[axis] * (content->pivot()[axis] - 0.5f);
    size[axis] += excess[axis];
  }
  return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  Rect view = ViewBounds(), bounds = ContentBounds();
  Vec2 lo = bounds.min() + delta, hi = bounds.max() + delta;
  if (horizontal) {
    // A gap at the left makes minOffset negative, a gap at the right makes maxOffset positive.
    // With a view from 0 to 100 and content from 20 to 220, the offset is -20. The small tolerance
    // keeps rounding errors from counting as gaps.
    float minOffset = view.min().x - lo.x, maxOffset = view.max().x - hi.x;
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (vertical) {
    // Content shorter than the view rests against the top.
    float maxOffset = view.max().y - hi.y, minOffset = view.min().y - lo.y;
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

Vec2 ScrollRect::normalizedPosition() const {
  Rect view = ViewBounds(), bounds = ContentBounds();
  Vec2 result(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    float viewSize = axis == 0 ? view.width : view.height;
    float contentSize = axis == 0 ? bounds.width : bounds.height;
    float hidden = contentSize - viewSize;
    // Nothing is hidden, so there is no distance to divide by; the position is one end or the
    // other.
    if (hidden <= 1e-4f) result[axis] = view.min()[axis] > bounds.min()[axis] ? 1.0f : 0.0f;
    else result[axis] = (view.min()[axis] - bounds.min()[axis]) / hidden;
  }
  return result;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  SetNormalizedPosition(0, position.x);
  SetNormalizedPosition(1, position.y);
}

// The inverse of normalizedPosition: finds where the content's lower edge must lie and shifts the
// content by the difference. With a view from 0 to 100 and content from -50 to 250, 200 units are
// hidden and the position is 0.25; asking for 0.5 puts the edge at -100, a shift of -50.
void ScrollRect::SetNormalizedPosition(int axis, float position) {
  if (!content) return;
  Rect view = ViewBounds(), bounds = ContentBounds();
  float hidden = (axis == 0 ? bounds.width - view.width : bounds.height - view.height);
  float boundsMin = view.min()[axis] - position * hidden;
  Vec2 anchored = content->anchoredPosition();
  float target = anchored[axis] + boundsMin - bounds.min()[axis];
  if (std::abs(anchored[axis] - target) <= 0.01f) return;
  anchored[axis] = target;
  content->SetAnchoredPosition(anchored);
  // Otherwise an earlier glide would carry the content away from the place just set. Shifts of
  // 0.01 or less return above and leave the velocity alone.
  velocity[axis] = 0;
}

// The content must be set; the callers check it. A disabled axis keeps its present position
// whatever was asked for.
void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  Vec2 current = content->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) content->SetAnchoredPosition(position);
}

std::optional<Vec2> ScrollRect::LocalCursor(const PointerEventData& eventData) const {
  const RectTransform* view = viewRect();
  if (!view) return std::nullopt;
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                  canvas ? canvas->eventCamera() : nullptr);
}

void ScrollRect::RememberState() {
  prevPosition_ = content ? content->anchoredPosition() : Vec2(0.0f);
  prevViewBounds_ = ViewBounds();
  prevContentBounds_ = ContentBounds();
}

// Starts from the present state, so that being enabled does not count as a move in the next
// LateUpdate.
void ScrollRect::OnEnable() { RememberState(); }

void ScrollRect::OnDisable() {
  // A drag cut off here stays over after enabling again: OnDrag waits for a new OnBeginDrag.
  dragging_ = false;
  velocity = Vec2(0.0f);
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset(Vec2(0.0f));
  if (dt > 0) {
    if (!dragging_ && (offset != Vec2(0.0f) || velocity != Vec2(0.0f))) {
      Vec2 position = content->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        // Past an edge, the spring takes the axis over from the glide. Its target is the present
        // position plus the offset, where the content just covers the view again.
        if (movementType == MovementType::Elastic && offset[axis] != 0) {
          float speed = velocity[axis];
          position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
          velocity[axis] = std::abs(speed) < 1 ? 0 : speed;
        } else if (inertia) {
          // The power makes the slowing independent of the frame rate: two steps of half a second
          // keep about 0.367 each, together the same 0.135 as one step of a second. Speeds below 1
          // are cut to zero so that the glide ends.
          velocity[axis] *= std::pow(decelerationRate, dt);
          if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
          position[axis] += velocity[axis] * dt;
        } else {
          velocity[axis] = 0;
        }
      }
      // Measures the offset at the intended position, before the content is moved, so the
      // overshoot is never shown.
      if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      // Blends the drag's speed in over several frames: a frame of 0.02 s takes a fifth of the
      // difference, one of 0.1 s or more all of it. A pointer held still feeds in zeros, so a
      // pause before letting go weakens the glide.
      Vec2 dragVelocity = (content->anchoredPosition() - prevPosition_) / dt;
      velocity += (dragVelocity - velocity) * std::min(1.0f, dt * 10);
    }
  }
  if (ViewBounds() != prevViewBounds_ || ContentBounds() != prevContentBounds_ ||
      content->anchoredPosition() != prevPosition_) {
    // Remembered before the listeners run, so that a move made by a listener is noticed in the
    // next frame.
    RememberState();
    onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = Vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!content) return;
  std::optional<Vec2> cursor = LocalCursor(eventData);
  if (!cursor) return;
  pointerStartLocalCursor_ = *cursor;
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || !content) return;
  std::optional<Vec2> cursor = LocalCursor(eventData);
  if (!cursor) return;
  // Measured from the start of the drag rather than the last event, so errors don't add up and the
  // content meets the pointer again after being pulled past an edge.
  Vec2 position = contentStartPosition_ + (*cursor - pointerStartLocalCursor_);
  Vec2 offset = CalculateOffset(position - content->anchoredPosition());
  // This puts the content at the edge; elastic content then gets part of the pull back. In a view
  // 200 wide, a pull 100 past the left edge has an offset of -100 and ends about 43 past it.
  position += offset;
  if (movementType == MovementType::Elastic) {
    Rect view = ViewBounds();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!content) return;
  Vec2 notches = eventData.scrollDelta;
  // A view that scrolls one way only takes either turn of the wheel as that way.
  if (vertical && !horizontal && std::abs(notches.x) > std::abs(notches.y)) notches = Vec2(0, notches.x);
  // The sign turns so that up leads back to the start: one notch up becomes x = -1, which moves
  // the content right and shows what lies left.
  if (horizontal && !vertical && std::abs(notches.y) > std::abs(notches.x)) notches = Vec2(-notches.y, 0);
  // Turning up shows what lies above: the content goes down; turning right shows what lies right.
  Vec2 position = content->anchoredPosition() + Vec2(-notches.x, -notches.y) * scrollSensitivity;
  // The whole offset is applied, without the rubber pull of OnDrag, so the wheel stops elastic
  // content at its edges too.
  if (movementType != MovementType::Unrestricted) position += CalculateOffset(position - content->anchoredPosition());
  velocity = Vec2(0.0f);
  SetContentAnchoredPosition(position);
}

void ScrollRect::VisitReferences(ReferenceMap& map) {
  map(content);
  map(viewport);
}

}  // namespace engine

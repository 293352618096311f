#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

bool Near(float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(a)); }
bool Near(Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
bool Near(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }

Rect Intersect(const Rect& a, const Rect& b) {
  Vec2 lo = glm::max(a.min(), b.min());
  Vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Contains(const Rect& r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  Refresh();
}

void Canvas::SetScaleMode(ScaleMode mode) {
  scaleMode_ = mode;
  Refresh();
}

void Canvas::SetReferenceResolution(Vec2 resolution) {
  referenceResolution_ = resolution;
  Refresh();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  matchWidthOrHeight_ = std::clamp(match, 0.0f, 1.0f);
  Refresh();
}

void Canvas::SetWorldCamera(Camera* camera) {
  worldCamera_ = camera;
  Refresh();
}

void Canvas::SetPlaneDistance(float distance) {
  planeDistance_ = distance;
  Refresh();
}

float Canvas::scaleFactor() const {
  if (renderMode_ == RenderMode::WorldSpace || scaleMode_ == ScaleMode::ConstantPixelSize) return 1;
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
  // Blend in log space, so that halfway between a screen twice as wide and one twice as high
  // is no scaling at all.
  float logWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
  float logHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
  return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight_);
}

bool Canvas::DrawsAsOverlay() const {
  return renderMode_ == RenderMode::ScreenSpaceOverlay || (renderMode_ == RenderMode::ScreenSpaceCamera && !worldCamera_);
}

bool Canvas::IsNested() const {
  const GameObject* parent = gameObject()->parent();
  return parent && parent->GetComponentInParent<Canvas>();
}

Camera* Canvas::eventCamera() const {
  if (DrawsAsOverlay()) return nullptr;
  if (renderMode_ == RenderMode::WorldSpace && !worldCamera_) return Camera::main();
  return worldCamera_;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

Vec2 Canvas::CanvasToScreenPoint(Vec2 canvasPoint) const {
  return RectTransformUtility::WorldToScreenPoint(eventCamera(), transform()->TransformPoint({canvasPoint, 0}));
}

std::optional<Vec2> Canvas::ScreenToCanvasPoint(Vec2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return std::nullopt;
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera());
}

void Canvas::FollowScreen() {
  RectTransform* own = rectTransform();
  if (!own || renderMode_ == RenderMode::WorldSpace || IsNested()) return;
  RectTransform& rt = *own;
  Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  float scale = scaleFactor();
  Vec3 position(screen * 0.5f, 0.0f);
  Quat rotation = kIdentityRotation;
  float worldScale = scale;
  if (!DrawsAsOverlay()) {
    position = worldCamera_->ScreenToWorldPoint({screen * 0.5f, planeDistance_});
    Vec3 pixelUp = worldCamera_->ScreenToWorldPoint({screen.x * 0.5f, screen.y * 0.5f + 1.0f, planeDistance_});
    rotation = worldCamera_->transform()->rotation();
    worldScale = glm::length(pixelUp - position) * scale;
  }
  Transform& t = *transform();
  if (!Near(t.position(), position)) t.SetPosition(position);
  if (!Near(t.rotation(), rotation)) t.SetRotation(rotation);
  Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3(1.0f);
  Vec3 localScale = Vec3(worldScale) / parentScale;
  if (!Near(t.localScale, localScale)) t.localScale = localScale;
  if (rt.pivot() != Vec2(0.5f)) rt.SetPivot(Vec2(0.5f));
  Vec2 size = screen / scale;
  if (!Near(Vec3(rt.sizeDelta(), 0), Vec3(size, 0))) rt.SetSizeDelta(size);
}

void Canvas::Refresh() {
  FollowScreen();
  if (RectTransform* rt = rectTransform()) rt->SyncTree();
}

void Canvas::Awake() {
  if (!rectTransform()) Log::Error("canvas {} has no RectTransform; it shows nothing", gameObject()->name);
}

void Canvas::OnEnable() { Refresh(); }

void Canvas::LateUpdate() {
  FollowScreen();
  // Every setter of a rectangle lays out what it moves at once; what is left for the frame is
  // an element put under another parent, which only a change of the scene trees brings.
  if (laidOutTrees_ == detail::sceneTreeVersion) return;
  laidOutTrees_ = detail::sceneTreeVersion;
  if (RectTransform* rt = rectTransform()) rt->SyncTree();
}

void Canvas::VisitReferences(ReferenceMap& map) { map(worldCamera_); }

void Canvas::Collect(const GameObject& object, GroupState groups, std::optional<Rect> clip,
                     std::vector<UiDrawItem>& items) const {
  if (!object.activeInHierarchy()) return;
  auto ownGroups = object.GetComponents<CanvasGroup>();
  std::erase_if(ownGroups, [](CanvasGroup* g) { return !g->enabled(); });
  if (std::any_of(ownGroups.begin(), ownGroups.end(), [](CanvasGroup* g) { return g->ignoreParentGroups; }))
    groups = GroupState{};
  for (CanvasGroup* g : ownGroups) groups.Add(*g);
  if (groups.alpha <= 0) return;  // hidden: nothing below is drawn or touched

  const RectTransform* rt = object.GetComponent<RectTransform>();
  const RectMask2D* mask = object.GetComponent<RectMask2D>();
  if (mask && mask->enabled() && rt) {
    Rect area = RectTransformUtility::ScreenRect(*rt, eventCamera());
    clip = clip ? Intersect(*clip, area) : area;
  }
  if (rt) {
    for (Graphic* g : object.GetComponents<Graphic>()) {
      if (!g->enabled()) continue;
      Rect r = g->drawRect();
      const Transform& t = object.transform();
      UiDrawItem item;
      item.graphic = g;
      item.corners = {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
                      t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
      item.color = g->drawColor();
      item.color.a *= groups.alpha;
      item.clip = clip;
      item.hittable = g->raycastTarget && groups.blocksRaycasts;
      items.push_back(item);
    }
  }
  for (int i = 0; i < object.childCount(); ++i) Collect(*object.child(i), groups, clip, items);
}

std::vector<UiDrawItem> Canvas::CollectDrawItems() {
  FollowScreen();
  std::vector<UiDrawItem> items;
  const GameObject* parent = gameObject()->parent();
  Collect(*gameObject(), parent ? GroupStateAt(*parent) : GroupState{}, std::nullopt, items);
  return items;
}

RaycastResult Canvas::Raycast(Vec2 screenPoint) {
  std::vector<UiDrawItem> items = CollectDrawItems();
  Camera* camera = eventCamera();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->hittable || (it->clip && !Contains(*it->clip, screenPoint))) continue;
    if (RectTransformUtility::RectangleContainsScreenPoint(*it->graphic->rectTransform(), screenPoint, camera))
      return {it->graphic->gameObject(), it->graphic, this};
  }
  return {};
}

std::vector<Canvas*> Canvas::CanvasesInDrawOrder() {
  std::vector<Canvas*> canvases = FindObjectsOfType<Canvas>();
  std::erase_if(canvases, [](const Canvas* c) { return c->IsNested(); });
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->DrawsAsOverlay() != b->DrawsAsOverlay()) return b->DrawsAsOverlay();
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

}  // namespace engine

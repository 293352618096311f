/*
 * Fits screen-space canvases to the screen or their camera's view, and turns the object tree under
 * a canvas into draw items and touch hits. Layout, drawing and raycasts each call FollowScreen
 * first, so they work with the current screen size. Collect and RaycastIn walk the same tree in
 * opposite directions, and both rely on Enter to carry group state and clipping downwards. The
 * list of root canvases is shared by all canvases and rebuilt only when the version of the scene
 * tree changes or a canvas is destroyed.
 */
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

// The tolerance grows with a once it is above 1: about 0.1 at 1000, but 0.0001 at 0.5.
bool Near(float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(a)); }
bool Near(Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
// A quaternion and its negative are the same rotation, hence the absolute value.
bool Near(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }

// Rectangles that don't meet give one of zero size, not a negative one: x spans 0 to 10 and 20 to
// 30 give lo 20, and hi is raised from 10 to 20.
Rect Intersect(const Rect& a, const Rect& b) {
  Vec2 lo = glm::max(a.min(), b.min());
  Vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Contains(const Rect& r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

// Every canvas there is, live or not, so the root canvases are found without a walk of the
// scene. Never destroyed: a canvas kept in a template that lives in a static (shared assets)
// may be destroyed at exit after this list would have been.
std::vector<Canvas*>& AllCanvases() {
  static auto* all = new std::vector<Canvas*>;
  return *all;
}

// The root canvases on active objects of the live trees, in scene order, as of `trees` (0: to
// be worked out again).
struct RootCanvases {
  unsigned trees = 0;
  std::vector<Canvas*> inSceneOrder;
};
RootCanvases& KnownRootCanvases() {
  static auto* known = new RootCanvases;  // never destroyed, as the list above
  return *known;
}

// Where a component stands in a walk of the live trees (the active scene's, then the persistent
// objects), as numbers that sort in the walk's order: the tree, the sibling indices from the top
// down (an ancestor before its descendants), then the component's place on its object.
std::vector<int> WalkPosition(const Component& c) {
  const GameObject& object = *c.gameObject();
  const auto& components = object.components();
  auto place = std::find_if(components.begin(), components.end(), [&c](auto& p) { return p.get() == &c; });
  // Built from the component upwards and reversed at the end. Component 2 on the second child of
  // the active scene's first root gives {0, 0, 1, 2}.
  std::vector<int> position{static_cast<int>(place - components.begin())};
  for (const GameObject* o = &object; o; o = o->parent()) position.push_back(o->transform().GetSiblingIndex());
  position.push_back(object.scene() ? 0 : 1);
  std::reverse(position.begin(), position.end());
  return position;
}

}  // namespace

Canvas::Canvas() { AllCanvases().push_back(this); }

// Written out because a copy must enter itself in AllCanvases. A field added to the class has to
// be added here too, or copies get its default.
Canvas::Canvas(const Canvas& other)
    : Behaviour(other),
      sortingOrder(other.sortingOrder),
      capturesPointer(other.capturesPointer),
      renderMode_(other.renderMode_),
      scaleMode_(other.scaleMode_),
      referenceResolution_(other.referenceResolution_),
      matchWidthOrHeight_(other.matchWidthOrHeight_),
      worldCamera_(other.worldCamera_),
      planeDistance_(other.planeDistance_),
      laidOutElements_(other.laidOutElements_) {
  AllCanvases().push_back(this);
}

Canvas::~Canvas() {
  std::erase(AllCanvases(), this);
  // Forces a rebuild, so the cached list can't hand out a pointer to this canvas.
  KnownRootCanvases().trees = 0;
}

// Like the setters after it, this refreshes at once, so a caller can read the new placement
// straight away. A switch to world space leaves the canvas where it last stood.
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
  // Keeps the result of scaleFactor between the width ratio and the height ratio.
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
  // A reference side of 0 would be a division by zero below.
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
  // Blend in log space, so that halfway between a screen twice as wide and one twice as high
  // is no scaling at all.
  float logWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
  float logHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
  // For a reference of 800 x 600 on a 1600 x 600 screen the logs are 1 and 0: match 0 gives 2,
  // match 1 gives 1, and 0.5 gives about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight_);
}

bool Canvas::DrawsAsOverlay() const {
  return renderMode_ == RenderMode::ScreenSpaceOverlay || (renderMode_ == RenderMode::ScreenSpaceCamera && !worldCamera_);
}

bool Canvas::IsNested() const {
  // The search starts at the parent, so the canvas doesn't count itself as its outer canvas.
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
  // Without a rectangle the result is empty too, as it is for a missed plane.
  if (!rt) return std::nullopt;
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera());
}

void Canvas::FollowScreen() {
  RectTransform* own = rectTransform();
  // A nested canvas is left alone because the outer canvas lays it out like its other elements.
  if (!own || renderMode_ == RenderMode::WorldSpace || IsNested()) return;
  RectTransform& rt = *own;
  Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  float scale = scaleFactor();
  Vec3 position(screen * 0.5f, 0.0f);
  Quat rotation = kIdentityRotation;
  float worldScale = scale;
  if (!DrawsAsOverlay()) {
    // worldCamera_ can't be null here: world space has returned above, and camera mode without a
    // camera counts as an overlay.
    position = worldCamera_->ScreenToWorldPoint({screen * 0.5f, planeDistance_});
    Vec3 pixelUp = worldCamera_->ScreenToWorldPoint({screen.x * 0.5f, screen.y * 0.5f + 1.0f, planeDistance_});
    rotation = worldCamera_->transform()->rotation();
    // The two points lie one screen pixel apart on the canvas plane, so their distance is the
    // world size of a pixel there; times the scale, it is the size of a canvas unit.
    worldScale = glm::length(pixelUp - position) * scale;
  }
  Transform& t = *transform();
  // This runs every frame and before each draw and raycast, so values are written only when they
  // really differ.
  if (!Near(t.position(), position)) t.SetPosition(position);
  if (!Near(t.rotation(), rotation)) t.SetRotation(rotation);
  Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3(1.0f);
  // Cancels the scale of the parents: a world scale of 2 under a parent scaled by 4 needs a local
  // scale of 0.5.
  Vec3 localScale = Vec3(worldScale) / parentScale;
  if (!Near(t.localScale(), localScale)) t.SetLocalScale(localScale);
  // The position above is the centre of the screen, so the pivot must be the centre of the
  // rectangle.
  if (rt.pivot() != Vec2(0.5f)) rt.SetPivot(Vec2(0.5f));
  // A 1600 x 1200 screen at scale 2 is 800 x 600 canvas units.
  Vec2 size = screen / scale;
  if (!Near(Vec3(rt.sizeDelta(), 0), Vec3(size, 0))) rt.SetSizeDelta(size);
}

void Canvas::Refresh() {
  // The canvas takes its size first, because the elements are then laid out against it.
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
  // an element made or put under another parent.
  if (laidOutElements_ == RectTransform::hierarchyChanges()) return;
  // Noted before the layout, so a change counted while it runs brings another layout next frame.
  laidOutElements_ = RectTransform::hierarchyChanges();
  if (RectTransform* rt = rectTransform()) rt->SyncTree();
}

void Canvas::VisitReferences(ReferenceMap& map) { map(worldCamera_); }

bool Canvas::Enter(const GameObject& object, GroupState& groups, std::optional<Rect>& clip,
                   const RectTransform*& rt) const {
  // Returning false ends the walk for the whole subtree, here and for a zero alpha below.
  if (!object.activeInHierarchy()) return false;
  // One look at the components: the enabled groups, the first rectangle and the first mask.
  const RectMask2D* mask = nullptr;
  bool ownGroups = false, ignoreParents = false;
  for (auto& c : object.components()) {
    if (CanvasGroup* g = ComponentCast<CanvasGroup>(c.get()); g && g->enabled()) {
      ownGroups = true;
      ignoreParents = ignoreParents || g->ignoreParentGroups;
    } else if (!rt) {
      rt = ComponentCast<RectTransform>(c.get());
    }
    if (!mask) mask = ComponentCast<RectMask2D>(c.get());
  }
  // Needs the finished loop above: what came from the parents is dropped first, then all enabled
  // groups of this object are added, whatever their order among the components.
  if (ignoreParents) groups = GroupState{};
  if (ownGroups)
    for (auto& c : object.components())
      if (CanvasGroup* g = ComponentCast<CanvasGroup>(c.get()); g && g->enabled()) groups.Add(*g);
  if (groups.alpha <= 0) return false;

  if (mask && mask->enabled() && rt) {
    Rect area = RectTransformUtility::ScreenRect(*rt, eventCamera());
    // Nested masks can only shrink the clip. It already applies to the graphics of the mask's own
    // object.
    clip = clip ? Intersect(*clip, area) : area;
  }
  return true;
}

// Groups and clip come by value, so what Enter changes reaches the children but not the siblings.
void Canvas::Collect(const GameObject& object, GroupState groups, std::optional<Rect> clip,
                     std::vector<UiDrawItem>& items) const {
  const RectTransform* rt = nullptr;
  if (!Enter(object, groups, clip, rt)) return;
  // An object without a rectangle draws nothing itself, yet its children are still visited.
  if (rt) {
    for (auto& c : object.components()) {
      Graphic* g = ComponentCast<Graphic>(c.get());
      if (!g || !g->enabled()) continue;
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
  // Children follow their parent's own items, which makes the list run back to front.
  for (int i = 0; i < object.childCount(); ++i) Collect(*object.child(i), groups, clip, items);
}

std::vector<UiDrawItem> Canvas::CollectDrawItems() {
  FollowScreen();
  std::vector<UiDrawItem> items;
  const GameObject* parent = gameObject()->parent();
  // Groups above the canvas still count, while the clip starts empty, so masks above it do not.
  Collect(*gameObject(), parent ? GroupStateAt(*parent) : GroupState{}, std::nullopt, items);
  return items;
}

RaycastResult Canvas::RaycastIn(const GameObject& object, const Rect& parentRect, GroupState groups,
                                std::optional<Rect> clip, Vec2 screenPoint, const Camera* camera) {
  const RectTransform* rt = nullptr;
  if (!Enter(object, groups, clip, rt)) return {};
  // Later children draw over earlier ones, and the children over their parent.
  Rect own = rt ? rt->RectIn(parentRect) : Rect{};
  for (int i = object.childCount() - 1; i >= 0; --i)
    if (RaycastResult hit = RaycastIn(*object.child(i), own, groups, clip, screenPoint, camera)) return hit;
  // Tested only after the children, because a group further down that ignores its parents can
  // block touches again.
  if (!rt || !groups.blocksRaycasts || (clip && !Contains(*clip, screenPoint))) return {};
  const auto& components = object.components();
  // Collect adds graphics in component order, so the last one lies on top and is tried first.
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    Graphic* g = ComponentCast<Graphic>(it->get());
    if (!g || !g->enabled() || !g->raycastTarget) continue;
    if (RectTransformUtility::RectangleContainsScreenPoint(*rt, parentRect, screenPoint, camera))
      return {g->gameObject(), g, this};
  }
  return {};
}

RaycastResult Canvas::Raycast(Vec2 screenPoint) {
  FollowScreen();
  const GameObject* parent = gameObject()->parent();
  const RectTransform* rt = rectTransform();
  return RaycastIn(*gameObject(), rt ? rt->parentRect() : Rect{}, parent ? GroupStateAt(*parent) : GroupState{},
                   std::nullopt, screenPoint, eventCamera());
}

std::vector<Canvas*> Canvas::CanvasesInDrawOrder() {
  RootCanvases& known = KnownRootCanvases();
  // The walk positions are costly to work out, so they are computed only when the tree has
  // changed.
  if (known.trees != detail::sceneTreeVersion) {
    const Scene* active = Scenes().activeScene();
    std::vector<std::pair<std::vector<int>, Canvas*>> live;
    for (Canvas* c : AllCanvases()) {
      const GameObject& o = *c->gameObject();
      // An object without a scene is a persistent one and counts as live beside the active scene.
      bool inLiveTree = o.activeInHierarchy() && (o.scene() == nullptr || o.scene() == active);
      if (inLiveTree && !c->IsNested()) live.emplace_back(WalkPosition(*c), c);
    }
    // No two canvases share a walk position, so the pointers never decide the order.
    std::sort(live.begin(), live.end());
    known.inSceneOrder.clear();
    for (auto& [position, c] : live) known.inSceneOrder.push_back(c);
    known.trees = detail::sceneTreeVersion;
  }
  std::vector<Canvas*> canvases;
  for (Canvas* c : known.inSceneOrder)
    if (c->enabled()) canvases.push_back(c);
  // The sort must be stable: canvases of equal order keep their scene order, which puts later ones
  // on top.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    // Comes before the sorting order: a camera canvas of order 5 still lies behind an overlay of
    // order 0.
    if (a->DrawsAsOverlay() != b->DrawsAsOverlay()) return b->DrawsAsOverlay();
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

}  // namespace engine

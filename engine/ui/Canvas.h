#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: its rectangle is the screen
// divided by the scale factor, which the scaler derives from the reference resolution (match 0
// follows the width, 1 the height, values between blend the two). An overlay canvas lies in
// screen pixels (its world space is the screen); a camera canvas stands `planeDistance` in front
// of its camera and fills its view (without a camera it behaves as an overlay). A world-space
// canvas keeps the position, rotation, scale and size it is given. Like every UI element, the
// canvas object carries a RectTransform, added by whoever builds it.
//
// Overlays draw above camera and world canvases; among those, canvases draw in sorting order,
// later ones in scene order on top at equal order; inside a canvas, elements draw in tree order,
// later siblings on top. A canvas inside another canvas is part of the outer one.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// One graphic as the backends draw it.
struct UiDrawItem {
  Graphic* graphic = nullptr;
  // The drawn quad in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> corners{};
  // Colour times tint times the alpha of the groups above it.
  Color color;
  // Screen pixels outside this rectangle are cut off (a RectMask2D above it).
  std::optional<Rect> clip;
  // A touch target that no group keeps from blocking touches.
  bool hittable = false;
};

class Canvas : public Behaviour<Canvas> {
 public:
  int sortingOrder = 0;
  // A press that lands on this canvas is the UI's alone: game code reading the pointer does not
  // see it (a page that stands in front of the whole game).
  bool capturesPointer = false;

  Canvas();
  Canvas(const Canvas& other);
  ~Canvas() override;

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  ScaleMode scaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode mode);
  Vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 resolution);
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float match);
  Camera* worldCamera() const { return worldCamera_; }
  void SetWorldCamera(Camera* camera);
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance);

  // Screen pixels per canvas unit (1 for world-space canvases).
  float scaleFactor() const;
  // The camera that turns screen points into this canvas's world space; null for overlays.
  // A world-space canvas without a camera of its own uses the main camera.
  Camera* eventCamera() const;
  RectTransform* rectTransform() const;

  // Between canvas units (the canvas's local space, origin at its centre) and screen pixels.
  Vec2 CanvasToScreenPoint(Vec2 canvasPoint) const;
  // Empty when the screen point's ray misses the canvas plane.
  std::optional<Vec2> ScreenToCanvasPoint(Vec2 screenPoint) const;

  // Brings the canvas's placement and size up to date with the screen and its camera, and its
  // elements with their parents.
  void Refresh();
  // What the canvas draws, back to front.
  std::vector<UiDrawItem> CollectDrawItems();
  // The top-most touch target of this canvas under a screen point.
  RaycastResult Raycast(Vec2 screenPoint);

  // Active root canvases, back to front.
  static std::vector<Canvas*> CanvasesInDrawOrder();

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void VisitReferences(ReferenceMap& map) override;

 private:
  bool DrawsAsOverlay() const;
  // Inside another canvas, and so part of it.
  bool IsNested() const;
  // Places a screen-space root canvas to fill the screen. A new size reaches the elements at
  // once; a move of the canvas carries them along by itself.
  void FollowScreen();
  // Folds an object's own groups into `groups` and its mask into `clip`, and finds its
  // rectangle; false when the groups hide it (nothing in it is drawn or touched).
  bool Enter(const GameObject& object, GroupState& groups, std::optional<Rect>& clip, const RectTransform*& rt) const;
  void Collect(const GameObject& object, GroupState groups, std::optional<Rect> clip,
               std::vector<UiDrawItem>& items) const;
  // The touch target that draws last in the object's subtree under a screen point: what the
  // draw items of the subtree, searched from the top, would find. `parentRect` is the object's
  // RectTransform::parentRect().
  RaycastResult RaycastIn(const GameObject& object, const Rect& parentRect, GroupState groups,
                          std::optional<Rect> clip, Vec2 screenPoint, const Camera* camera);

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution_{800.0f, 600.0f};
  float matchWidthOrHeight_ = 0;
  Camera* worldCamera_ = nullptr;
  float planeDistance_ = 100;
  // RectTransform::hierarchyChanges() when LateUpdate last laid the elements out.
  unsigned laidOutElements_ = 0;
};

}  // namespace engine

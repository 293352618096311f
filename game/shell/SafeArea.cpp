#include "game/shell/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
// Wider than this (tablets, landscape) the canvas scales with the screen's height.
constexpr float kMatchHeightAspect = 0.6f;
// A safe area whose top is below this fraction of the screen is cut by a notch or bar.
constexpr float kCutTop = 0.99f;
constexpr float kExceptionLift = 20;
}  // namespace

void SafeArea::Awake() {
  if (canvasScaler) sceneMatch_ = canvasScaler->matchWidthOrHeight();
  Fit();
}

void SafeArea::Update() {
  if (ScreenShape::Current() != fitted_) Fit();
}

void SafeArea::VisitReferences(engine::ReferenceMap& map) {
  for (engine::RectTransform*& e : exceptions) map(e);
  for (engine::RectTransform*& shade : fullScreen) map(shade);
  map(canvasScaler);
}

void SafeArea::Fit() {
  fitted_ = ScreenShape::Current();
  placements_.RememberOrRestore(exceptions);
  if (canvasScaler) canvasScaler->SetMatchWidthOrHeight(fitted_.aspect() > kMatchHeightAspect ? 1 : sceneMatch_);
  engine::Vec2 screen(static_cast<float>(fitted_.width), static_cast<float>(fitted_.height));
  safeArea = fitted_.safeArea;
  minAnchor = safeArea.min() / screen;
  maxAnchor = safeArea.max() / screen;
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetAnchors(minAnchor, maxAnchor);
  engine::Vec2 span = maxAnchor - minAnchor;
  for (engine::RectTransform* shade : fullScreen)
    if (shade) shade->SetAnchors(-minAnchor / span, (engine::Vec2(1.0f) - minAnchor) / span);
  if (maxAnchor.y >= kCutTop) return;
  for (engine::RectTransform* e : exceptions)
    if (e) e->SetAnchoredPositionY(e->anchoredPosition().y + kExceptionLift);
}

}  // namespace game

#include "game/shell/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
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
  float width = static_cast<float>(engine::Screen::width());
  float height = static_cast<float>(engine::Screen::height());
  if (canvasScaler && width / height > kMatchHeightAspect) canvasScaler->SetMatchWidthOrHeight(1);
  ApplySafeArea();
}

void SafeArea::VisitReferences(engine::ReferenceMap& map) {
  for (engine::RectTransform*& e : exceptions) map(e);
  map(canvasScaler);
}

void SafeArea::ApplySafeArea() {
  engine::Vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  safeArea = engine::Screen::safeArea();
  minAnchor = safeArea.min() / screen;
  maxAnchor = safeArea.max() / screen;
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetAnchors(minAnchor, maxAnchor);
  if (maxAnchor.y >= kCutTop) return;
  for (engine::RectTransform* e : exceptions)
    if (e) e->SetAnchoredPositionY(e->anchoredPosition().y + kExceptionLift);
}

}  // namespace game

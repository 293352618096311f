/*
 * Fits the interface to the screen's aspect ratio at start and again whenever the screen shape
 * differs from the one last fitted. Each fit puts the scene's placements and reference resolution
 * back, applies either the wide or the narrow changes, then lays the landscape places over them.
 * The lists may hold null entries, which the layout steps skip.
 */
#include "game/shell/CameraAdjust.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::Vec2;

namespace {
// A corner button keeps its distance from the canvas edge it sat at, now counted from the centre.
float TowardsCentre(float x, float halfWidth) { return x < 0 ? x + halfWidth : x - halfWidth; }

// With a half width of 540, an offset of -100 from the right edge becomes 440 from the centre, and
// 100 from the left edge becomes -440.
void SetScale(engine::RectTransform& rect, float scale) { rect.transform()->SetLocalScale(engine::Vec3(scale)); }
}  // namespace

void CameraAdjust::Start() {
  // Kept before the first fit, because WideScreen overwrites the canvas's value.
  if (canvasScaler) sceneReference_ = canvasScaler->referenceResolution();
  Fit();
}

void CameraAdjust::Update() {
  if (ScreenShape::Current() != fitted_) Fit();
}

void CameraAdjust::Fit() {
  fitted_ = ScreenShape::Current();
  std::vector<engine::RectTransform*> all;
  for (const UIStuff& s : uiStuffs) all.push_back(s.topCenterUIs);
  for (const MobileButtons& b : mobileButtons) all.push_back(b.mobileButtons);
  for (auto* list : {&topSideButtons, &lowSideButtons, &topCenterUis, &middleLowButtons, &mobileUis})
    all.insert(all.end(), list->begin(), list->end());
  for (const LandscapePlace& p : landscapePlaces) all.push_back(p.element);
  // The shifts by 40 and 150 are relative: without this restore, a second narrow fit would move an
  // element 300 instead of 150.
  placements_.RememberOrRestore(all);
  // WideScreen derives its half width from this value, so a refit must not start from the wide
  // resolution set last time.
  if (canvasScaler) canvasScaler->SetReferenceResolution(sceneReference_);
  // The comparison is strict: exactly 9:16 (0.5625) counts as narrow.
  if (fitted_.aspect() > defaultAspect) WideScreen();
  else NarrowScreen();
  // Runs last, so an element that is also in another list ends at its landscape anchor and
  // position.
  if (fitted_.aspect() > 1) Landscape();
}

void CameraAdjust::VisitReferences(engine::ReferenceMap& map) {
  for (UIStuff& s : uiStuffs) map(s.topCenterUIs);
  for (MobileButtons& b : mobileButtons) map(b.mobileButtons);
  for (auto* list : {&topSideButtons, &lowSideButtons, &topCenterUis, &middleLowButtons, &mobileUis})
    for (engine::RectTransform*& r : *list) map(r);
  for (LandscapePlace& p : landscapePlaces) map(p.element);
  map(canvasScaler);
}

void CameraAdjust::WideScreen() {
  Vec2 reference = canvasScaler ? canvasScaler->referenceResolution() : Vec2(0);
  float a = reference.x * 0.5f, h = reference.y * 0.5f;
  for (engine::RectTransform* r : topSideButtons) {
    if (!r) continue;
    Vec2 p = r->anchoredPosition();
    r->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    r->SetAnchoredPosition(Vec2(TowardsCentre(p.x, a), p.y));
  }
  for (engine::RectTransform* r : lowSideButtons) {
    if (!r) continue;
    Vec2 p = r->anchoredPosition();
    r->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
    r->SetAnchoredPosition(Vec2(TowardsCentre(p.x, a), p.x < 0 ? h - p.y : p.y));
  }
  for (engine::RectTransform* r : topCenterUis)
    if (r) r->SetAnchoredPosition(Vec2(0, r->anchoredPosition().y + 40));
  for (engine::RectTransform* r : middleLowButtons) {
    if (!r) continue;
    r->SetAnchoredPositionY(170);
    r->SetOffsetMin(Vec2(r->offsetMin().x, 0));
    r->SetOffsetMax(Vec2(r->offsetMax().x, 340));
  }
  for (const UIStuff& s : uiStuffs) {
    if (!s.topCenterUIs) continue;
    // An entry left at its defaults still acts: it moves the element to y 100 and sets scale 1.
    if (s.posY != 0) s.topCenterUIs->SetAnchoredPositionY(s.posY);
    if (s.scale != 0) SetScale(*s.topCenterUIs, s.scale);
  }
  if (canvasScaler) canvasScaler->SetReferenceResolution(wideReferenceResolution);
}

void CameraAdjust::NarrowScreen() {
  for (engine::RectTransform* r : mobileUis)
    if (r) r->SetAnchoredPositionX(r->anchoredPosition().x + 150);
  for (const MobileButtons& b : mobileButtons)
    if (b.mobileButtons && b.scale != 0) SetScale(*b.mobileButtons, b.scale);
}

void CameraAdjust::Landscape() {
  for (const LandscapePlace& p : landscapePlaces) {
    if (!p.element) continue;
    p.element->SetAnchors(p.anchor, p.anchor);
    p.element->SetAnchoredPosition(p.anchoredPosition);
  }
}

}  // namespace game

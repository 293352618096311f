/*
 * Derives one orthographic size from the screen's shape and frames camera, sky and canvas with it,
 * on waking and again in LateUpdate whenever the shape differs from the one last framed.
 */
#include "game/world/WorldViewFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace game {

void WorldViewFit::Awake() { Fit(); }

void WorldViewFit::LateUpdate() {
  if (ScreenShape::Current() != fitted_) Fit();
}

void WorldViewFit::VisitReferences(engine::ReferenceMap& map) {
  map(camera);
  map(sky);
  map(canvas);
}

void WorldViewFit::Fit() {
  fitted_ = ScreenShape::Current();
  float aspect = static_cast<float>(fitted_.width) / static_cast<float>(std::max(1, fitted_.height));
  // At 1080x2400 the aspect is 0.45, so 4.5 / 0.45 = 10 exceeds the base 8; the camera rises by 2
  // and the lower edge stays 8 below basePosition.
  float size = std::max(baseSize, shownHalfWidth / std::max(aspect, 0.01f));
  engine::Vec3 position = basePosition + engine::Vec3(0, size - baseSize, 0);
  if (camera) {
    camera->orthographicSize = size;
    camera->transform()->SetPosition(position);
  }
  if (sky) {
    sky->SetPosition(engine::Vec3(position.x, position.y, 0));
    engine::Vec3 scale = sky->localScale();
    scale.y = 2 * size;
    sky->SetLocalScale(scale);
  }
  if (canvas) {
    // The canvas's reference is 1080x1920.
    bool wide = static_cast<float>(fitted_.width) * 1920 > static_cast<float>(fitted_.height) * 1080;
    canvas->SetMatchWidthOrHeight(wide ? 1.0f : 0.0f);
  }
}

}  // namespace game

/*
 * Start finds the background by name and checks its material, then one routine moves both gradient
 * colours from their present values to the targets. A missing background, renderer or property is
 * logged and ends the setup before anything changes, while a missing fade image only leaves out
 * the tint.
 */
#include "game/world/ChangeMaterialColors.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
constexpr const char* kTop = "_TopColor";
// The lookup key as the material has to spell it; without a property of this name Start logs an
// error and no blend runs.
constexpr const char* kBottom = "_BotomColor";

engine::Color Blended(engine::Color from, engine::Color to, float k) {
  return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
          from.a + (to.a - from.a) * k};
}
}  // namespace

void ChangeMaterialColors::Start() {
  engine::GameObject* background = engine::FindObject(objectName);
  engine::GameObject* fadeObject = engine::FindObject("FadeBg");
  fade = fadeObject ? fadeObject->GetComponent<engine::Image>() : nullptr;
  if (!background) {
    engine::Log::Error("Object with name {} not found.", objectName);
    return;
  }
  auto* renderer = background->GetComponent<engine::Renderer>();
  if (!renderer) {
    engine::Log::Error("No Renderer found on object {}", objectName);
    return;
  }
  targetMaterial = renderer->material();
  if (!targetMaterial || !targetMaterial->HasProperty(kTop) || !targetMaterial->HasProperty(kBottom)) {
    engine::Log::Error("Material does not have the required TopColor and/or BottomColor properties.");
    return;
  }
  StartRoutine(Blend());
}

engine::Routine ChangeMaterialColors::Blend() {
  // Read once, so each frame blends from the same origin; blending from the last frame's result
  // would bend the even course.
  engine::Color top = targetMaterial->GetColor(kTop);
  engine::Color bottom = targetMaterial->GetColor(kBottom);
  float elapsed = 0;
  // With a duration of 0.3 and 0.15 elapsed, k is 0.5. A duration of zero skips the loop, so
  // nothing is divided by it.
  while (elapsed < duration) {
    float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
    engine::Color blendedBottom = Blended(bottom, targetBottomColor, k);
    targetMaterial->SetColor(kTop, Blended(top, targetTopColor, k));
    targetMaterial->SetColor(kBottom, blendedBottom);
    if (fade) fade->color = blendedBottom;
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // The last pass ran with elapsed still below the duration, so k stopped short of 1; this lands
  // on the exact targets.
  targetMaterial->SetColor(kTop, targetTopColor);
  targetMaterial->SetColor(kBottom, targetBottomColor);
  if (fade) fade->color = targetBottomColor;
}

}  // namespace game

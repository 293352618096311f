/*
 * Lays out the full-screen page of a local rewarded ad as a list of panels and handles the press
 * that closes it. ShowingAd finds the ad to pass to the other methods. Panels and Release both
 * take the button's place from CloseButton, so the drawn button and the area that reacts stay the
 * same. Nothing is kept between calls: each works from the ad and the size it is given.
 */
#include "backends/sdl/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/services/LocalRewardedAds.h"

namespace backends {

engine::LocalRewardedAds* AdOverlay::ShowingAd() {
  if (!engine::Runtime::HasCurrent()) return nullptr;
  // The cast gives null when the running ad service is of another kind, and no overlay is reported
  // then.
  auto* ads = dynamic_cast<engine::LocalRewardedAds*>(&engine::Runtime::Current().services().ads());
  return ads && ads->adOnScreen() ? ads : nullptr;
}

// Sizes follow the shorter side, and y grows upwards, so this is the top right corner. At 540x960
// the button is 64.8 wide with its corner at (453.6, 873.6).
engine::Rect AdOverlay::CloseButton(int width, int height) {
  float unit = static_cast<float>(std::min(width, height));
  float size = unit * 0.12f, margin = unit * 0.04f;
  return {static_cast<float>(width) - margin - size, static_cast<float>(height) - margin - size, size, size};
}

std::vector<ScreenPanel> AdOverlay::Panels(const engine::LocalRewardedAds& ad, int width, int height) {
  float w = static_cast<float>(width), h = static_cast<float>(height);
  float unit = std::min(w, h);
  std::vector<ScreenPanel> panels;
  panels.push_back({{0, 0, w, h}, engine::Color::Hex(0x141a2e), 0, "", 0});
  panels.push_back({{0, h * 0.80f, w, h * 0.08f}, engine::Color::Clear(), 0, "Advertisement", unit * 0.06f,
                    engine::Color::Hex(0x9aa6c8)});
  // The "advertised" card: a bright panel that reads as an ad from across the room.
  engine::Rect card{w * 0.12f, h * 0.36f, w * 0.76f, h * 0.38f};
  panels.push_back({card, engine::Color::Hex(0xffc94a), unit * 0.06f, "", 0});
  panels.push_back({{card.x, card.y + card.height * 0.45f, card.width, card.height * 0.4f}, engine::Color::Clear(), 0,
                    "mergedrop", unit * 0.11f, engine::Color::Hex(0x5a2d0c)});
  panels.push_back({{card.x, card.y + card.height * 0.12f, card.width, card.height * 0.3f}, engine::Color::Clear(), 0,
                    "Drop. Merge. Smile.", unit * 0.055f, engine::Color::Hex(0x7a4a1c)});
  // Rounding up shows 4.2 seconds left as 5, and 0 is not shown while a fraction remains.
  std::string status = ad.canClose() ? "Reward earned!"
                                     : "Reward in " + std::to_string(static_cast<int>(std::ceil(ad.secondsLeft())));
  panels.push_back({{w * 0.2f, h * 0.22f, w * 0.6f, h * 0.07f}, engine::Color::Hex(0x2a3354), unit * 0.035f, status,
                    unit * 0.05f, engine::Color::White()});
  if (ad.canClose()) {
    engine::Rect close = CloseButton(width, height);
    panels.push_back({close, engine::Color::Hex(0xf2f4fa), close.width / 2, "\u00d7", close.height * 0.8f,
                      engine::Color::Hex(0x141a2e)});
  }
  return panels;
}

void AdOverlay::Release(engine::LocalRewardedAds& ad, engine::Vec2 screen, int width, int height) {
  engine::Rect close = CloseButton(width, height);
  bool inside = screen.x >= close.x && screen.x <= close.x + close.width && screen.y >= close.y &&
                screen.y <= close.y + close.height;
  // A press on the corner does nothing until the ad can be closed.
  if (inside && ad.canClose()) ad.Close();
}

}  // namespace backends

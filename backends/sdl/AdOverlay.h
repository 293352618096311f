#pragma once
// The full-screen page of the local rewarded ad: drawn above the game while the ad is on screen,
// with its countdown and, once the reward is in, a close button. While it shows, the pointer
// belongs to it.
#include <vector>

#include "backends/sdl/UiDrawer.h"
#include "engine/core/Math.h"

namespace engine {
class LocalRewardedAds;
}

namespace backends {

class AdOverlay {
 public:
  // The local ad that is on screen now, or null.
  static engine::LocalRewardedAds* ShowingAd();
  static std::vector<ScreenPanel> Panels(const engine::LocalRewardedAds& ad, int width, int height);
  // Screen pixels, origin bottom-left.
  static engine::Rect CloseButton(int width, int height);
  // A released press: closes the ad when it lands on the shown close button.
  static void Release(engine::LocalRewardedAds& ad, engine::Vec2 screen, int width, int height);
};

}  // namespace backends

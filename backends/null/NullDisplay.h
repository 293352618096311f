#pragma once
// Headless display: no window, a fixed frame time so runs repeat exactly.
#include "engine/platform/Display.h"

namespace backends {

class NullDisplay : public engine::Display {
 public:
  explicit NullDisplay(float frameSeconds = 1.0f / 60.0f) : frameSeconds_(frameSeconds) {}
  bool PollEvents(engine::InputState&) override { return true; }
  void Present() override {}
  float FrameSeconds() override { return frameSeconds_; }
  bool SaveScreenshot(const std::string& path) override;

 private:
  float frameSeconds_;
};

}  // namespace backends

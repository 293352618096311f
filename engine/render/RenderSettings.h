#pragma once
// Settings that hold for every camera's drawing.

namespace engine {

// The render settings of one run; the runtime keeps them.
class RenderSettingsState {
 public:
  int antiAliasing() const { return antiAliasing_; }
  void SetAntiAliasing(int samples);

 private:
  int antiAliasing_ = 0;
};

// The current run's render settings.
class RenderSettings {
 public:
  // Anti-aliasing of the frame as a multisample count: 0 (off), 2, 4 or 8. The drawing backend
  // may smooth the edges in a finishing pass in place of multisampling.
  static int antiAliasing();
  // Other counts are refused with a warning; the current one stays.
  static void SetAntiAliasing(int samples);
};

}  // namespace engine

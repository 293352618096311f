#pragma once
// Settings that hold for every camera's drawing.

namespace engine {

class RenderSettings {
 public:
  // Multisample count of the frame: 0 (off), 2, 4 or 8.
  static int antiAliasing();
  // Other counts are refused with a warning; the current one stays.
  static void SetAntiAliasing(int samples);
};

}  // namespace engine

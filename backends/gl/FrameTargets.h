#pragma once
// The framebuffers a frame is drawn through: the world's, which the finishing pass (edge
// smoothing and the post effect) reads, and the final picture (that pass's output plus the UI)
// that is shown and saved.
#include "backends/gl/Gl.h"

namespace backends {

class FrameTargets {
 public:
  FrameTargets() = default;
  FrameTargets(const FrameTargets&) = delete;
  FrameTargets& operator=(const FrameTargets&) = delete;
  ~FrameTargets();

  // Remakes the buffers when the size changed. The world's own buffers are made once a frame
  // has a finishing pass (`scene`): flat frames draw straight into the final picture, which has a
  // depth buffer once meshes are drawn into it (`finalDepth`); sprites and the UI need none.
  void Ensure(int width, int height, bool scene, bool finalDepth);
  int width() const { return width_; }
  int height() const { return height_; }

  GLuint scene() const { return sceneFbo_; }
  GLuint sceneColor() const { return sceneColor_; }
  GLuint finalColor() const { return finalColor_; }
  GLuint final() const { return finalFbo_; }

 private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  GLuint finalFbo_ = 0, finalColor_ = 0, finalDepth_ = 0;
};

}  // namespace backends

#pragma once
// The framebuffers a frame is drawn through: an optional multisampled one for the world, a
// plain one the post effect reads, and the final picture (post output plus UI) that is shown
// and saved.
#include "backends/sdl/Gl.h"

namespace backends {

class FrameTargets {
 public:
  FrameTargets() = default;
  FrameTargets(const FrameTargets&) = delete;
  FrameTargets& operator=(const FrameTargets&) = delete;
  ~FrameTargets();

  // Remakes the buffers when the size or the sample count changed.
  void Ensure(int width, int height, int samples);
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

  GLuint multisampled() const { return msaaFbo_; }
  GLuint scene() const { return sceneFbo_; }
  GLuint sceneColor() const { return sceneColor_; }
  GLuint final() const { return finalFbo_; }
  // Copies (and resolves) the colour of one framebuffer into another of the frame's size.
  void Blit(GLuint from, GLuint to) const;

 private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  GLuint finalFbo_ = 0, finalColor_ = 0, finalDepth_ = 0;
};

}  // namespace backends

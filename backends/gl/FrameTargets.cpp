/*
 * Makes the framebuffers a frame is drawn through, each one when a frame first asks for it. Ensure
 * comes before the drawing: a changed size drops everything, then whatever is still missing is
 * made, a GL name of 0 meaning not made yet. Buffers stay until the size changes or the object
 * dies, even when later frames do not ask for them. The GL context must be current throughout,
 * destruction included.
 */
#include "backends/gl/FrameTargets.h"

#include <algorithm>

namespace backends {

namespace {

// A framebuffer with a colour texture the next pass or the window reads.
void MakeTextureTarget(int width, int height, GLuint& fbo, GLuint& color) {
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  // The new framebuffer stays bound on return; Ensure counts on that when it calls AttachDepth
  // straight after.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
}

// A depth buffer for the bound framebuffer.
void AttachDepth(int width, int height, GLuint& depth) {
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

}  // namespace

FrameTargets::~FrameTargets() { Release(); }

void FrameTargets::Release() {
  GLuint fbos[] = {sceneFbo_, finalFbo_};
  GLuint textures[] = {sceneColor_, finalColor_};
  GLuint depths[] = {sceneDepth_, finalDepth_};
  // GL ignores names that are 0, so buffers that were never made need no check.
  glDeleteFramebuffers(2, fbos);
  glDeleteTextures(2, textures);
  glDeleteRenderbuffers(2, depths);
  // The zeros are what tells Ensure to make each buffer again.
  sceneFbo_ = sceneColor_ = sceneDepth_ = finalFbo_ = finalColor_ = finalDepth_ = 0;
}

void FrameTargets::Ensure(int width, int height, bool scene, bool finalDepth) {
  // A window of 0 x 0 still gets a 1 x 1 target, which keeps the framebuffer complete and
  // divisions by width() or height() finite.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!finalFbo_ || width != width_ || height != height_) {
    Release();
    width_ = width;
    height_ = height;
    MakeTextureTarget(width, height, finalFbo_, finalColor_);
  }
  if (finalDepth && !finalDepth_) {
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    AttachDepth(width, height, finalDepth_);
  }
  if (scene && !sceneFbo_) {
    MakeTextureTarget(width, height, sceneFbo_, sceneColor_);
    AttachDepth(width, height, sceneDepth_);
    // The finishing pass, drawn once the world is, marks its work in the world's depth buffer.
    if (!finalDepth_) {
      glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace backends

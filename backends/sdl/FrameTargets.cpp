/*
 * Creates, resizes and frees the framebuffers of a frame, and copies colour between them. Ensure
 * settles the size and sample count, then returns early if the existing set matches or else
 * releases it and builds a new one. A name of 0 means "not made", which both Ensure and Release
 * rely on. Every method makes GL calls, the destructor included, so the context must be current
 * and must outlive this object.
 */
#include "backends/sdl/FrameTargets.h"

#include <algorithm>

namespace backends {

namespace {

// Colour is a texture so that a shader can sample it; depth is only a renderbuffer. The new
// framebuffer is left bound.
void MakeTextureTarget(int width, int height, GLuint& fbo, GLuint& color, GLuint& depth) {
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The texture has a single level, so sampling is limited to level 0.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

}  // namespace

FrameTargets::~FrameTargets() { Release(); }

// GL skips the name 0 when deleting, so this works on a set never made or made without
// multisampling. Zeroing the names makes a second call harmless.
void FrameTargets::Release() {
  GLuint fbos[] = {msaaFbo_, sceneFbo_, finalFbo_};
  GLuint buffers[] = {msaaColor_, msaaDepth_, sceneDepth_, finalDepth_};
  GLuint textures[] = {sceneColor_, finalColor_};
  glDeleteFramebuffers(3, fbos);
  glDeleteRenderbuffers(4, buffers);
  glDeleteTextures(2, textures);
  msaaFbo_ = msaaColor_ = msaaDepth_ = sceneFbo_ = sceneColor_ = sceneDepth_ = finalFbo_ = finalColor_ = finalDepth_ = 0;
}

void FrameTargets::Ensure(int width, int height, int samples) {
  // A minimised window can report a size of 0, which would leave the framebuffers incomplete.
  width = std::max(width, 1);
  height = std::max(height, 1);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = std::min(samples, static_cast<int>(maxSamples));
  // One sample is no multisampling, so 1 and below become 0 and msaaFbo_ stays 0. The check below
  // compares this settled count: asking for 16 where the limit is 8 compares 8 with 8 and does not
  // rebuild every time.
  if (samples < 2) samples = 0;
  if (finalFbo_ && width == width_ && height == height_ && samples == samples_) return;
  Release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  MakeTextureTarget(width, height, sceneFbo_, sceneColor_, sceneDepth_);
  MakeTextureTarget(width, height, finalFbo_, finalColor_, finalDepth_);
  if (samples > 0) {
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTargets::Blit(GLuint from, GLuint to) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  // Resolving a multisampled source needs equal rectangles on both sides, so nothing is scaled
  // here. Depth is not copied.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Leaves the target bound for both reading and drawing, so later draws land in it.
  glBindFramebuffer(GL_FRAMEBUFFER, to);
}

}  // namespace backends

#include "backends/gl/FrameTargets.h"

#include <algorithm>

namespace backends {

namespace {

void MakeColorTexture(int width, int height, GLuint& texture, GLint format, GLenum layout, GLenum type, GLint filter) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, layout, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

// A framebuffer with a colour texture, and with `depthTexture` a depth texture a later pass can read.
void MakeTextureTarget(int width, int height, GLuint& fbo, GLuint& color, GLuint* depthTexture) {
  MakeColorTexture(width, height, color, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  if (depthTexture) {
    MakeColorTexture(width, height, *depthTexture, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *depthTexture, 0);
  }
}

}  // namespace

FrameTargets::~FrameTargets() { Release(); }

void FrameTargets::Release() {
  GLuint fbos[] = {sceneFbo_, finalFbo_};
  GLuint textures[] = {sceneColor_, sceneDepth_, finalColor_};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(1, &finalDepth_);
  glDeleteTextures(3, textures);
  sceneFbo_ = sceneColor_ = sceneDepth_ = finalFbo_ = finalColor_ = finalDepth_ = 0;
}

void FrameTargets::Ensure(int width, int height, bool scene, bool finalDepth) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!finalFbo_ || width != width_ || height != height_) {
    Release();
    width_ = width;
    height_ = height;
    MakeTextureTarget(width, height, finalFbo_, finalColor_, nullptr);
  }
  if (finalDepth && !finalDepth_) {
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    glGenRenderbuffers(1, &finalDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, finalDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, finalDepth_);
  }
  if (scene && !sceneFbo_) MakeTextureTarget(width, height, sceneFbo_, sceneColor_, &sceneDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace backends

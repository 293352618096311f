/*
 * Runs a whole frame from the live cameras to a finished picture that can be shown or read back.
 * DrawFrame draws the world either into a separate scene target, which a full-screen pass then
 * turns into the final picture, or straight into the final picture when there is nothing to
 * finish. The UI goes on top afterwards, so neither smoothing nor the post effect touches it.
 * Initialize must have succeeded before any drawing, and BlitToWindow and ReadFrame do nothing
 * until a frame has been drawn.
 */
#include "backends/gl/GlRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"

namespace backends {

GlRenderer::~GlRenderer() {
  // The context must still be current here, and while the members are destroyed after it. They go
  // in reverse order of declaration, so the drawers go before the shaders, cache and atlas they
  // were given.
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool GlRenderer::Initialize(std::string& error) {
  shaders_ = std::make_unique<ShaderLibrary>();
  if (!shaders_->Build(error)) return false;
  cache_ = std::make_unique<GpuCache>();
  atlas_ = std::make_unique<TextAtlas>();
  if (!atlas_->Open(kFontPath, kDisplayFontPath, error)) return false;
  // The drawers are built from the shaders, cache and atlas, so those have to exist first.
  scene_ = std::make_unique<SceneDrawer>(*shaders_, *cache_);
  ui_ = std::make_unique<UiDrawer>(*shaders_, *cache_, *atlas_);
  targets_ = std::make_unique<FrameTargets>();
  // The core profile refuses to draw without a vertex array bound, even one with no attributes.
  glGenVertexArrays(1, &emptyVao_);  // full-screen passes make their triangle from gl_VertexID
  return true;
}

// One camera with an enabled layer turns the effect on for the whole picture. The strongest volume
// wins instead of a sum: weights of 0.3 and 1.7 give 1, and a negative weight counts as 0.
float GlRenderer::PostWeight() {
  bool layer = false;
  for (engine::Camera* camera : engine::Camera::allCameras()) {
    auto* l = camera->GetComponent<engine::PostProcessLayer>();
    layer = layer || (l && l->enabled());
  }
  if (!layer || !engine::Runtime::HasCurrent()) return 0;
  float weight = 0;
  for (engine::PostProcessVolume* v : engine::FindObjectsOfType<engine::PostProcessVolume>())
    weight = std::max(weight, std::clamp(v->weight, 0.0f, 1.0f));
  return weight;
}

void GlRenderer::FinishingDraw(GlProgram& p, float post, bool smooth) {
  p.Use();
  p.Set("u_Source", 0);
  p.Set("u_Weight", post);
  p.Set("u_Smooth", smooth ? 1.0f : 0.0f);
  // The size of one pixel in texture coordinates, 1/800 across for a frame 800 wide. FrameTargets
  // keeps both sides at 1 or more, so nothing here divides by zero.
  p.Set("u_Texel", engine::Vec2(1.0f / static_cast<float>(targets_->width()), 1.0f / static_cast<float>(targets_->height())));
  p.Set("u_Aspect", static_cast<float>(targets_->width()) / static_cast<float>(targets_->height()));
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::DrawFrame(int width, int height) {
  float post = PostWeight();
  bool smooth = engine::RenderSettings::antiAliasing() > 0;
  // Without the post shaders the frame skips the finishing pass and the world goes straight into
  // the final picture.
  bool finish = (smooth || post > 0) && shaders_->post();
  cache_->DropUnused();
  // Must come before Ensure, which needs to know whether there are meshes. The final picture gets
  // a depth buffer of its own only when meshes are drawn directly into it.
  scene_->CollectRenderers();
  targets_->Ensure(width, height, finish, !finish && scene_->hasMeshes());
  float time = engine::Runtime::HasCurrent() ? static_cast<float>(engine::Runtime::Current().clock().time()) : 0.0f;

  glBindFramebuffer(GL_FRAMEBUFFER, finish ? targets_->scene() : targets_->final());
  glViewport(0, 0, targets_->width(), targets_->height());
  glDisable(GL_CULL_FACE);
  // A scissor box left on would limit the clear below as well as the drawing.
  glDisable(GL_SCISSOR_TEST);
  const auto& cameras = engine::Camera::allCameras();
  engine::Color background = cameras.empty() ? engine::Color::Black() : cameras.front()->backgroundColor;
  glClearColor(background.r, background.g, background.b, 1.0f);
  // glClear leaves depth untouched while depth writes are off.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (size_t i = 0; i < cameras.size(); ++i) {
    const engine::Camera& camera = *cameras[i];
    // Later cameras draw over the earlier ones' pictures with a depth buffer of their own.
    if (i > 0) glClear(GL_DEPTH_BUFFER_BIT);
    FrameUniforms frame;
    frame.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    frame.cameraPosition = camera.transform()->position();
    frame.time = time;
    scene_->Draw(camera, frame);
  }

  if (finish) {
    glBindFramebuffer(GL_FRAMEBUFFER, targets_->final());
    // The finished pixels replace what the final picture held instead of mixing with it.
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets_->sceneColor());
    // With no sampler object on the unit, the texture's own filter and wrap settings apply.
    glBindSampler(0, 0);
    glBindVertexArray(emptyVao_);
    // The first draw marks what it finished in the depth buffer (its triangle lies at the middle
    // depth, over the cleared far one); the second finishes only the pixels still unmarked.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // The final picture may share the world's depth buffer, so the world's depths have to go
    // before the marks are made.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Depth is written only while the test is enabled, so the test stays on and lets everything
    // through.
    glDepthFunc(GL_ALWAYS);
    FinishingDraw(shaders_->post()->plain, post, smooth);
    if (smooth) {
      glDepthMask(GL_FALSE);
      // A marked pixel holds 0.5 and 0.5 < 0.5 fails, while an unmarked one holds 1 and 0.5 < 1
      // passes.
      glDepthFunc(GL_LESS);
      FinishingDraw(shaders_->post()->edges, post, smooth);
      glDepthMask(GL_TRUE);
    }
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, targets_->final());
  ui_->DrawCanvases(targets_->width(), targets_->height(), time);
  atlas_->ReleaseOldTexture();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  drawn_ = true;
}

void GlRenderer::BlitToWindow(int width, int height) {
  // Before the first frame there is no final picture to show.
  if (!drawn_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  GlProgram& p = shaders_->present();
  p.Use();
  p.Set("u_Source", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, targets_->finalColor());
  glBindSampler(0, 0);
  // Pixel for pixel when the window is the frame's size, filtered when it is scaled.
  GLint filter = width == targets_->width() && height == targets_->height() ? GL_NEAREST : GL_LINEAR;
  // Set on every call, since the window can change size between two calls while the texture keeps
  // its last filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

bool GlRenderer::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  // On false the caller's buffer and sizes are left as they were.
  if (!drawn_) return false;
  width = targets_->width();
  height = targets_->height();
  std::vector<std::uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_->final());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(bottomUp.size());
  size_t row = static_cast<size_t>(width) * 4;
  // GL hands rows over from the bottom up, so they are copied in reverse: with a height of 3, row
  // 0 comes from row 2 and row 2 from row 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row, &rgba[static_cast<size_t>(y) * row]);
  // The picture is opaque whatever the blending left in the alpha channel.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace backends

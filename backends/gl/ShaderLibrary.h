#pragma once
// The built shaders by name and the binding of a material's parameters to their uniforms.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "backends/gl/Gl.h"
#include "backends/gl/GpuCache.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderNames.h"

namespace backends {

struct MaterialShader {
  GlProgram program;
  bool transparent = false;
  bool tiles = false;
};

// What every draw of a frame shares.
struct FrameUniforms {
  engine::Mat4 viewProjection{1.0f};
  engine::Vec3 cameraPosition{0.0f};
  float time = 0;
};

class ShaderLibrary {
 public:
  ShaderLibrary() = default;
  ShaderLibrary(const ShaderLibrary&) = delete;
  ShaderLibrary& operator=(const ShaderLibrary&) = delete;
  ~ShaderLibrary();

  // Builds the sprite shader, which every other one falls back to, and the program that shows
  // frames in the window; false with the reason when either fails. The others are built on their first use: each holds a compiled program in the driver,
  // and most frames ask for a few of them only.
  bool Build(std::string& error);

  // The shader a material names; an unknown name, or a shader that fails to build, draws as a
  // sprite (said once per name).
  MaterialShader& Find(std::string_view name);
  MaterialShader& sprite() { return *sprite_; }
  MaterialShader& text() { return Find(engine::shaders::kText); }
  MaterialShader& standard() { return Find(engine::shaders::kStandard); }
  // The finishing pass's two programs (see PostFragmentSource); null when either fails to build
  // (said once).
  struct PostPrograms {
    GlProgram plain;
    GlProgram edges;
  };
  PostPrograms* post();
  // Copies a finished frame into the window's framebuffer.
  GlProgram& present() { return present_; }

  // Makes `shader` current with the frame's uniforms, its defaults, then `material`'s values;
  // `mainTexture` is "_MainTex" unless the material sets one of its own.
  void Bind(MaterialShader& shader, const FrameUniforms& frame, const engine::Material* material,
            GLuint mainTexture, GpuCache& cache);
  // The per-draw transform.
  static void SetModel(MaterialShader& shader, const engine::Mat4& model);

 private:
  // Null with the reason when `name` has no source or its program does not build.
  std::unique_ptr<MaterialShader> BuildShader(std::string_view name, std::string& error);

  std::map<std::string, std::unique_ptr<MaterialShader>, std::less<>> shaders_;
  MaterialShader* sprite_ = nullptr;
  std::unique_ptr<PostPrograms> post_;
  bool postFailed_ = false;
  GlProgram present_;
  GLuint clampSampler_ = 0;
  GLuint repeatSampler_ = 0;
  // Names that draw as sprites.
  std::set<std::string, std::less<>> fallbackNames_;
};

}  // namespace backends

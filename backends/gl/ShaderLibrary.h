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

  bool Build(std::string& error);

  // The shader a material names; an unknown name draws as a sprite (warned once per name).
  MaterialShader& Find(std::string_view name);
  MaterialShader& sprite() { return *sprite_; }
  MaterialShader& text() { return *text_; }
  MaterialShader& standard() { return *standard_; }
  GlProgram& post() { return post_; }

  // Makes `shader` current with the frame's uniforms, its defaults, then `material`'s values;
  // `mainTexture` is "_MainTex" unless the material sets one of its own.
  void Bind(MaterialShader& shader, const FrameUniforms& frame, const engine::Material* material,
            GLuint mainTexture, GpuCache& cache);
  // The per-draw transform.
  static void SetModel(MaterialShader& shader, const engine::Mat4& model);

 private:
  std::map<std::string, std::unique_ptr<MaterialShader>, std::less<>> shaders_;
  MaterialShader* sprite_ = nullptr;
  MaterialShader* text_ = nullptr;
  MaterialShader* standard_ = nullptr;
  GlProgram post_;
  GLuint clampSampler_ = 0;
  GLuint repeatSampler_ = 0;
  std::set<std::string, std::less<>> warnedNames_;
};

}  // namespace backends

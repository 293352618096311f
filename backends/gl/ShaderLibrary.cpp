/*
 * Builds shader programs when a draw first asks for them, keeps them by name, and sets their
 * uniforms, textures and samplers for each draw. Build has to succeed first: it makes the sprite
 * shader that Find hands back when a name cannot be used, and the two samplers that Bind attaches.
 * A draw then goes through Find, Bind and SetModel in that order, because SetModel writes a
 * uniform straight to the current program, which Bind has chosen.
 */
#include "backends/gl/ShaderLibrary.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "backends/gl/ShaderSources.h"
#include "engine/core/Log.h"
#include "engine/render/ShaderNames.h"

namespace backends {

namespace {

// Texture parameters and the units they sit on.
struct SamplerSlot {
  std::string_view name;
  int unit;
};
// Each unit is also an index into the array of textures in Bind, whose initial values follow the
// same order, so units have to run from 0 without gaps.
constexpr SamplerSlot kSamplers[] = {{"_MainTex", 0}, {"_Texture2D", 1}};

// From the upper left, in front of the scene: the sun of both presentations.
const engine::Vec3 kLightDirection = glm::normalize(engine::Vec3(-0.45f, 0.75f, -0.55f));

// A program keeps its uniforms from one draw to the next, so these are set again on every Bind;
// otherwise a colour set by one material would show on the next that leaves it out.
void SetDefaults(MaterialShader& shader, std::string_view name) {
  GlProgram& p = shader.program;
  p.Set("_Color", engine::Color::White());
  p.Set("_TopColor", engine::Color::White());
  p.Set("_BotomColor", engine::Color::White());
  p.Set("_Scale", 1.0f);
  p.Set("FillRate", 0.0f);
  p.Set("_ScaleOfObject", 5.0f);
  p.Set("_Unlocked", 1.0f);
  p.Set("_Glossiness", name == engine::shaders::kPiece ? 1.0f : 0.3f);
  p.Set("_RimColor", engine::Color{1.0f, 1.0f, 1.0f, 0.3f});
}

}  // namespace

ShaderLibrary::~ShaderLibrary() {
  if (clampSampler_) glDeleteSamplers(1, &clampSampler_);
  if (repeatSampler_) glDeleteSamplers(1, &repeatSampler_);
}

bool ShaderLibrary::Build(std::string& error) {
  std::unique_ptr<MaterialShader> sprite = BuildShader(engine::shaders::kSprite, error);
  if (!sprite) return false;
  // The map owns each shader through a pointer, so this address, and the references Find returns,
  // stay valid as more shaders are added.
  sprite_ = shaders_.emplace(std::string(engine::shaders::kSprite), std::move(sprite)).first->second.get();
  // A draw of its own rather than glBlitFramebuffer: the software driver builds blitting programs
  // for that, whose compiling touches megabytes of its compiler that no other draw needs.
  if (!present_.Build("present", ScreenVertexSource(), PresentFragmentSource(), error)) return false;

  glGenSamplers(1, &clampSampler_);
  glGenSamplers(1, &repeatSampler_);
  for (GLuint sampler : {clampSampler_, repeatSampler_}) {
    GLint wrap = sampler == repeatSampler_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    // This filter reads between mipmap levels, so a texture drawn through these samplers needs its
    // full chain of levels to count as complete.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  return true;
}

std::unique_ptr<MaterialShader> ShaderLibrary::BuildShader(std::string_view name, std::string& error) {
  for (const MaterialShaderSource& source : MaterialShaderSources()) {
    if (source.name != name) continue;
    auto shader = std::make_unique<MaterialShader>();
    if (!shader->program.Build(source.name, CommonVertexSource(), source.fragment, error)) return nullptr;
    shader->transparent = source.transparent;
    shader->tiles = source.tiles;
    shader->program.Use();
    // The program remembers its sampler units, so setting them once here serves every later draw.
    for (const SamplerSlot& slot : kSamplers) shader->program.Set(slot.name, slot.unit);
    return shader;
  }
  error = "there is no shader of that name";
  return nullptr;
}

MaterialShader& ShaderLibrary::Find(std::string_view name) {
  if (auto it = shaders_.find(name); it != shaders_.end()) return *it->second;
  // A name that failed before is answered here, which spares another build and another warning on
  // each draw.
  if (fallbackNames_.contains(name)) return *sprite_;
  std::string error;
  if (std::unique_ptr<MaterialShader> shader = BuildShader(name, error))
    return *shaders_.emplace(std::string(name), std::move(shader)).first->second;
  fallbackNames_.insert(std::string(name));
  engine::Log::Warning("shader '{}' cannot be used ({}): drawing it as a sprite", name, error);
  return *sprite_;
}

ShaderLibrary::PostPrograms* ShaderLibrary::post() {
  if (!post_ && !postFailed_) {
    auto programs = std::make_unique<PostPrograms>();
    std::string error;
    // Both programs have to build before post_ takes them, so callers get the pair or null. A
    // failure is remembered in postFailed_, and later calls do not try again.
    if (programs->plain.Build("post", ScreenVertexSource(), PostFragmentSource(false), error) &&
        programs->edges.Build("post edges", ScreenVertexSource(), PostFragmentSource(true), error)) {
      post_ = std::move(programs);
    } else {
      postFailed_ = true;
      engine::Log::Error("the finishing pass cannot be built ({}): frames are shown without it", error);
    }
  }
  return post_.get();
}

void ShaderLibrary::Bind(MaterialShader& shader, const FrameUniforms& frame, const engine::Material* material,
                         GLuint mainTexture, GpuCache& cache) {
  GlProgram& p = shader.program;
  p.Use();
  p.Set("u_ViewProj", frame.viewProjection);
  p.Set("u_CameraPos", frame.cameraPosition);
  p.Set("u_LightDir", kLightDirection);
  p.Set("u_Time", frame.time);
  SetDefaults(shader, material ? std::string_view(material->shader()) : std::string_view());

  GLuint units[std::size(kSamplers)] = {mainTexture, cache.whiteTexture()};
  if (material) {
    for (const auto& [name, value] : material->floats()) p.Set(name, value);
    for (const auto& [name, value] : material->colors()) p.Set(name, value);
    for (const auto& [name, value] : material->vectors()) p.Set(name, value);
    for (const auto& [name, texture] : material->textures())
      for (const SamplerSlot& slot : kSamplers)
        if (slot.name == name && texture) units[slot.unit] = cache.Texture(texture);
  }
  for (const SamplerSlot& slot : kSamplers) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot.unit));
    glBindTexture(GL_TEXTURE_2D, units[slot.unit]);
    // A sampler object overrides the texture's own wrapping and filtering, so one texture can
    // repeat in one shader and clamp in another.
    glBindSampler(static_cast<GLuint>(slot.unit), shader.tiles ? repeatSampler_ : clampSampler_);
  }
  glActiveTexture(GL_TEXTURE0);
}

void ShaderLibrary::SetModel(MaterialShader& shader, const engine::Mat4& model) {
  shader.program.Set("u_Model", model);
  // Normals need the inverse transpose to stay perpendicular under uneven scaling: a model
  // stretched by 2 along x halves a normal's x.
  glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
  glUniformMatrix3fv(shader.program.Location("u_NormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
}

}  // namespace backends


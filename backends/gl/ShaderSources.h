#pragma once
// GLSL sources of the game's shaders. Every material shader shares one vertex stage; a material's
// named parameters are uniforms of the same names.
#include <span>
#include <string>
#include <string_view>

namespace backends {

struct MaterialShaderSource {
  std::string_view name;
  std::string_view fragment;
  // Drawn after the opaque meshes, back to front, blended, without writing depth.
  bool transparent;
  // Its textures tile: sampled with repeat instead of clamped to the edge.
  bool tiles;
};

std::string_view CommonVertexSource();
std::span<const MaterialShaderSource> MaterialShaderSources();

// Full-screen passes.
std::string_view ScreenVertexSource();
// The finishing pass: the draw of every pixel but the solids' edges, or the draw of those edges.
std::string PostFragmentSource(bool edges);
std::string_view PresentFragmentSource();

}  // namespace backends

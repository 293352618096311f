#include "backends/gl/ShaderSources.h"

#include <array>
#include <string>

#include "engine/render/ShaderNames.h"

namespace backends {

namespace {

// The same shaders in both dialects: desktop GL 3.3 core and WebGL2's GLSL ES 3.00, whose floats
// are asked for at full precision so both draw the same pictures.
#ifdef __EMSCRIPTEN__
#define GLSL_VERSION "#version 300 es\nprecision highp float;\nprecision highp int;\n"
#else
#define GLSL_VERSION "#version 330 core\n"
#endif

// Every fragment stage starts with this: the varyings, the frame's uniforms and the light.
#define FRAGMENT_HEADER                                                              \
  GLSL_VERSION                                                                       \
  "in vec3 vWorldPos;\n"                                                             \
  "in vec3 vNormal;\n"                                                               \
  "in vec2 vUv;\n"                                                                   \
  "in vec4 vColor;\n"                                                                \
  "out vec4 fragColor;\n"                                                            \
  "uniform vec3 u_CameraPos;\n"                                                      \
  "uniform vec3 u_LightDir;\n"                                                       \
  "uniform float u_Time;\n"                                                          \
  "vec3 ViewDir() { return normalize(u_CameraPos - vWorldPos); }\n"                  \
  /* The side facing the viewer: flat quads are seen from both sides. */              \
  "vec3 FacingNormal() {\n"                                                          \
  "  vec3 n = normalize(vNormal);\n"                                                 \
  "  return dot(n, ViewDir()) < 0.0 ? -n : n;\n"                                     \
  "}\n"                                                                              \
  "float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }\n" \
  "float Noise(vec2 p) {\n"                                                          \
  "  vec2 i = floor(p), f = fract(p);\n"                                             \
  "  vec2 u = f * f * (3.0 - 2.0 * f);\n"                                            \
  "  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x),\n"                          \
  "             mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);\n"       \
  "}\n"

constexpr std::string_view kVertex = GLSL_VERSION R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = u_Model * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = u_NormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = u_ViewProj * world;
}
)";

// Pictures: the texture tinted by the vertex colour (the renderer's colour) and "_Color".
constexpr std::string_view kSprite = FRAGMENT_HEADER R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
  fragColor = texture(_MainTex, vUv) * vColor * _Color;
  if (fragColor.a < 0.002) discard;
}
)";

// UI text: the glyph atlas holds coverage in its red channel.
constexpr std::string_view kText = FRAGMENT_HEADER R"(
uniform sampler2D _MainTex;
void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(_MainTex, vUv).r);
  if (fragColor.a < 0.002) discard;
}
)";

// Plain lit surfaces: wrapped diffuse from one sun, a sky/ground ambient and a soft highlight.
constexpr std::string_view kStandard = FRAGMENT_HEADER R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Glossiness;
void main() {
  vec4 albedo = texture(_MainTex, vUv) * _Color * vColor;
  vec3 n = FacingNormal();
  vec3 v = ViewDir();
  float diffuse = max(dot(n, u_LightDir) * 0.8 + 0.2, 0.0);
  vec3 ambient = mix(vec3(0.32, 0.30, 0.36), vec3(0.55, 0.58, 0.66), n.y * 0.5 + 0.5);
  vec3 h = normalize(u_LightDir + v);
  float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, _Glossiness)) * _Glossiness * 0.5;
  fragColor = vec4(albedo.rgb * (ambient + diffuse * vec3(0.75, 0.72, 0.68)) + highlight, albedo.a);
}
)";

// The 3D pieces: a soft two-tone (toy-like) shading, a crisp highlight and a rim of "_RimColor".
constexpr std::string_view kPiece = FRAGMENT_HEADER R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _RimColor;
uniform float _Glossiness;
void main() {
  vec4 albedo = texture(_MainTex, vUv) * _Color * vColor;
  vec3 n = FacingNormal();
  vec3 v = ViewDir();
  float ndl = dot(n, u_LightDir);
  float lit = smoothstep(-0.25, 0.45, ndl);
  vec3 shade = albedo.rgb * vec3(0.60, 0.58, 0.76);
  vec3 color = mix(shade, albedo.rgb, lit) + albedo.rgb * 0.10 * max(ndl, 0.0);
  vec3 h = normalize(u_LightDir + v);
  color += smoothstep(0.965, 0.99, dot(n, h)) * 0.45 * _Glossiness;
  float facing = max(dot(n, v), 0.0);
  color += smoothstep(0.4, 0.8, 1.0 - facing) * _RimColor.rgb * _RimColor.a;
  // A darker edge where the ball turns away, the drawn outline of the flat pieces.
  color = mix(color, color * 0.42, 1.0 - smoothstep(0.1, 0.32, facing));
  fragColor = vec4(color, albedo.a);
}
)";

// A vertical blend from "_BotomColor" at the bottom to "_TopColor" at the top.
constexpr std::string_view kGradient = FRAGMENT_HEADER R"(
uniform sampler2D _MainTex;
uniform vec4 _TopColor;
uniform vec4 _BotomColor;
void main() {
  vec4 color = mix(_BotomColor, _TopColor, clamp(vUv.y, 0.0, 1.0)) * vColor;
  fragColor = vec4(color.rgb, color.a * texture(_MainTex, vUv).a);
}
)";

// "_Texture2D" repeated across the world, "_Scale" tiles per world unit, drifting slowly.
constexpr std::string_view kTiledBackground = FRAGMENT_HEADER R"(
uniform sampler2D _Texture2D;
uniform float _Scale;
uniform vec4 _Color;
void main() {
  vec2 p = vWorldPos.xy * _Scale + vec2(0.012, 0.008) * u_Time;
  fragColor = texture(_Texture2D, p) * vColor * _Color;
}
)";

// Build-world objects: the lower (1 - "FillRate") of the object shows in colour, the rest as a
// grey silhouette, with a glowing, noisy front whose grain is "_ScaleOfObject". "_Unlocked" below
// 1 dims the whole object towards the locked look, a dark grey version of itself.
constexpr std::string_view kReveal = FRAGMENT_HEADER R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float FillRate;
uniform float _ScaleOfObject;
uniform float _Unlocked;
void main() {
  vec4 albedo = texture(_MainTex, vUv) * _Color * vColor;
  vec3 n = FacingNormal();
  float light = 0.6 + 0.4 * max(dot(n, u_LightDir), 0.0);
  float hidden = clamp(FillRate, 0.0, 1.0);
  float front = 1.0 - hidden;
  float grain = (Noise(vUv * max(_ScaleOfObject, 0.5) * 3.0 + vec2(0.0, u_Time * 0.4)) - 0.5) * 0.08;
  float height = vUv.y + grain;
  float revealed = hidden <= 0.0 ? 1.0 : (hidden >= 1.0 ? 0.0 : step(height, front));
  float grey = dot(albedo.rgb, vec3(0.3, 0.59, 0.11));
  vec3 silhouette = vec3(grey * 0.35 + 0.32) * vec3(0.92, 0.95, 1.05);
  vec3 color = mix(silhouette, albedo.rgb, revealed) * light;
  float glow = (hidden > 0.0 && hidden < 1.0) ? 1.0 - smoothstep(0.0, 0.035, abs(height - front)) : 0.0;
  color += glow * vec3(1.0, 0.82, 0.35);
  // Locked: the picture dimmed to a cold night-time grey, so the place still shows but is shut.
  float lockedGrey = dot(color, vec3(0.3, 0.59, 0.11));
  vec3 locked = vec3(0.10, 0.11, 0.16) + lockedGrey * vec3(0.30, 0.32, 0.40);
  color = mix(locked, color, clamp(_Unlocked, 0.0, 1.0));
  fragColor = vec4(color, albedo.a);
}
)";

constexpr std::string_view kScreenVertex = GLSL_VERSION R"(
out vec2 vUv;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The pass that finishes the world's picture: with "u_Smooth" the edges of what was drawn
// solid (where the marks the solids left in alpha differ and the brightness steps) are smoothed
// along their direction by a blend of a few samples along the edge, as multisampling would;
// pictures drawn over solids, already smooth, and flat areas pass unchanged. Then the post
// effect of the 3D presentation, a vignette and a touch of contrast, is faded in by the
// volume's weight. It runs as two draws: the first finishes every pixel that is no such edge and
// leaves the edges, a few in a hundred, to the second, which the depth test keeps to them; so the
// samples along an edge are not taken for every pixel, as a software renderer would take them for
// both sides of a branch.
constexpr std::string_view kPostBody = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D u_Source;
uniform float u_Weight;
uniform float u_Smooth;
uniform vec2 u_Texel;
uniform float u_Aspect;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
vec3 At(vec2 uv) { return texture(u_Source, uv).rgb; }
// A whole pixel as it was drawn, the screen's edge repeated beyond it: the marks compare exactly.
vec4 PixelAt(ivec2 offset) {
  ivec2 last = textureSize(u_Source, 0) - 1;
  return texelFetch(u_Source, clamp(ivec2(gl_FragCoord.xy) + offset, ivec2(0), last), 0);
}
// The brightness of the four diagonal neighbours (nw, ne, sw, se) and the centre's.
struct Around {
  vec4 corners;
  float m;
  bool solidEdge;
};
Around Look(vec4 centre) {
  vec4 nwPixel = PixelAt(ivec2(-1, 1)), nePixel = PixelAt(ivec2(1, 1));
  vec4 swPixel = PixelAt(ivec2(-1, -1)), sePixel = PixelAt(ivec2(1, -1));
  Around a;
  a.solidEdge = any(notEqual(vec4(nwPixel.a, nePixel.a, swPixel.a, sePixel.a), vec4(centre.a)));
  a.corners = vec4(dot(nwPixel.rgb, kLuma), dot(nePixel.rgb, kLuma), dot(swPixel.rgb, kLuma), dot(sePixel.rgb, kLuma));
  a.m = dot(centre.rgb, kLuma);
  return a;
}
float Lowest(Around a) { return min(a.m, min(min(a.corners.x, a.corners.y), min(a.corners.z, a.corners.w))); }
float Highest(Around a) { return max(a.m, max(max(a.corners.x, a.corners.y), max(a.corners.z, a.corners.w))); }
bool IsEdge(Around a) {
  float hi = Highest(a);
  return a.solidEdge && hi - Lowest(a) >= max(0.06, hi * 0.12);
}
vec3 Smoothed(Around a) {
  float nw = a.corners.x, ne = a.corners.y, sw = a.corners.z, se = a.corners.w;
  float lo = Lowest(a), hi = Highest(a);
  vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * u_Texel;
  vec3 inner = 0.5 * (At(vUv - dir / 6.0) + At(vUv + dir / 6.0));
  vec3 outer = 0.5 * inner + 0.25 * (At(vUv - dir * 0.5) + At(vUv + dir * 0.5));
  float l = dot(outer, kLuma);
  return (l < lo || l > hi) ? inner : outer;
}
void main() {
  vec4 source = PixelAt(ivec2(0));
#if FINISH_EDGES
  vec3 color = Smoothed(Look(source));
#else
  if (u_Smooth > 0.5 && IsEdge(Look(source))) discard;
  vec3 color = source.rgb;
#endif
  vec2 d = (vUv - 0.5) * vec2(min(u_Aspect, 1.0), min(1.0 / u_Aspect, 1.0));
  float vignette = mix(1.0, 0.68, smoothstep(0.25, 0.75, length(d)));
  vec3 graded = mix(vec3(0.5), color, 1.06) * vignette;
  fragColor = vec4(mix(color, graded, clamp(u_Weight, 0.0, 1.0)), 1.0);
}
)";
constexpr std::string_view kPostVersion = GLSL_VERSION;

// The finished picture copied into the window, scaled when the window is another size.
constexpr std::string_view kPresent = GLSL_VERSION R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D u_Source;
void main() { fragColor = texture(u_Source, vUv); }
)";

#undef FRAGMENT_HEADER
#undef GLSL_VERSION

const std::array<MaterialShaderSource, 7> kMaterialShaders = {{
    {engine::shaders::kSprite, kSprite, true, false},
    {engine::shaders::kText, kText, true, false},
    {engine::shaders::kStandard, kStandard, false, false},
    {engine::shaders::kPiece, kPiece, false, false},
    {engine::shaders::kGradient, kGradient, true, false},
    {engine::shaders::kTiledBackground, kTiledBackground, true, true},
    {engine::shaders::kReveal, kReveal, false, false},
}};

}  // namespace

std::string_view CommonVertexSource() { return kVertex; }
std::span<const MaterialShaderSource> MaterialShaderSources() { return kMaterialShaders; }
std::string_view ScreenVertexSource() { return kScreenVertex; }
std::string PostFragmentSource(bool edges) {
  return std::string(kPostVersion) + (edges ? "#define FINISH_EDGES 1\n" : "#define FINISH_EDGES 0\n") + std::string(kPostBody);
}
std::string_view PresentFragmentSource() { return kPresent; }

}  // namespace backends

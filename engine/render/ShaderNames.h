#pragma once
// The shaders materials can name. Parameters are read by these names; a parameter a material
// never sets takes the shader's default.
#include <string_view>

namespace engine::shaders {

// "_MainTex" tinted by the renderer's colour and "_Color" (default white). Sprites, lines,
// particles and UI images draw with it when they have no material.
inline constexpr std::string_view kSprite = "Sprite";
// UI text from a glyph atlas (the backends' own).
inline constexpr std::string_view kText = "Text";
// Lit surface: "_MainTex", "_Color", "_Glossiness" (0..1, default 0.3). Meshes without a material.
inline constexpr std::string_view kStandard = "Standard";
// The 3D pieces: "_MainTex" (the piece's generated texture), "_Color", "_RimColor",
// "_Glossiness" (default 1).
inline constexpr std::string_view kPiece = "Piece";
// Vertical two-colour gradient: "_TopColor", "_BotomColor".
inline constexpr std::string_view kGradient = "Gradient";
// Tiled background: "_Texture2D" repeated "_Scale" times per world unit, tinted by "_Color".
inline constexpr std::string_view kTiledBackground = "TiledBackground";
// Build-world reveal: "FillRate" (hidden fraction, from the top), "_ScaleOfObject" (grain of the
// reveal front, default 5), "_Unlocked" (1 normal, small values give the locked look), "_MainTex",
// "_Color".
inline constexpr std::string_view kReveal = "Reveal";

}  // namespace engine::shaders

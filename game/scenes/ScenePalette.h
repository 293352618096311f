#pragma once
// The colours the scenes' panels and labels share, so every screen speaks the same palette.
#include "engine/core/Math.h"

namespace game::palette {

inline constexpr engine::Color kInk = engine::Color::Hex(0x5a3b22);    // labels
inline constexpr engine::Color kTitle = engine::Color::Hex(0xa55428);  // titles
inline constexpr engine::Color kWood = engine::Color::Hex(0xc58b4e);   // the container
// Plain buttons: the container's wood, dark enough for their white captions.
inline constexpr engine::Color kButtonWood = engine::Color::Hex(0x946330);
inline constexpr engine::Color kWhite = engine::Color::White();
inline constexpr engine::Color kCard = engine::Color::Hex(0xfff8ea);  // cards the panels sit on
inline constexpr engine::Color kCream = engine::Color::Hex(0xfdf1d8);  // slots, and the covers of a start
inline constexpr engine::Color kHint = engine::Color::Hex(0x8a6a4a);   // second lines under a label
inline constexpr engine::Color kGo = engine::Color::Hex(0x58b368);     // go ahead: play, claim
// The shade over the screen behind an open panel.
inline constexpr engine::Color kEmptySlot = engine::Color::Hex(0xe8d9bd);  // a size without its character yet
inline constexpr engine::Color kShade = engine::Color::Hex(0x3b2a1a, 0.55f);

}  // namespace game::palette

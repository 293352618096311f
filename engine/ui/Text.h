#pragma once
// A text label laid out inside its rectangle: aligned by `alignment` and, with wrap, broken into
// lines at the rectangle's width (otherwise it runs on past the edges).
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// Body text, or the rounded display face of titles, numbers and buttons (the body face where the
// display face is not installed or lacks a character).
enum class TextFont { Body, Display };

class Text : public Behaviour<Text, Graphic> {
 public:
  std::string text;
  TextFont font = TextFont::Body;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
};

}  // namespace engine

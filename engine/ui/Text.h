#pragma once
// A text label laid out inside its rectangle: aligned by `alignment` and, with wrap, broken into
// lines at the rectangle's width (otherwise it runs on past the edges).
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Behaviour<Text, Graphic> {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
};

}  // namespace engine

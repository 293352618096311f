#pragma once
// Base of the UI elements that draw something (images, texts). A graphic is drawn over its
// rectangle in its canvas; with raycastTarget it is a touch target for the event system.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The nearest canvas at or above this element, or null.
  Canvas* canvas() const;

  // A multiplier the element's Selectable sets to show its state (normal, pressed, disabled).
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  // Colour times tint; canvas groups fade it further when it is drawn.
  Color drawColor() const;
  // The part of the rectangle it covers, in the element's local space.
  virtual Rect drawRect() const;

 protected:
  Graphic() = default;

 private:
  Color tint_ = Color::White();
};

}  // namespace engine

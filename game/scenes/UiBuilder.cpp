/*
 * Creates UI objects from a parent, a name and a place, each builder adding one layer to the one
 * before. Rect makes the placed object, Picture and Label put a graphic on it, FacedButton stacks
 * a touch area and a face, and ActionButton connects the click to a named game action. The objects
 * belong to the scene, and callers get plain pointers to adjust them further.
 */
#include "game/scenes/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/Actions.h"
#include "game/shell/ButtonFace.h"

namespace game::ui {

using engine::Vec2;

Place Fill() { return {Vec2(0), Vec2(1), Vec2(0), Vec2(0)}; }

// Equal anchors span nothing, so `size` is the full size. With the anchor at the top centre,
// position (0, -95) and size (800, 120), the rectangle lies from 35 to 155 below the parent's top.
Place At(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, position, size}; }

engine::RectTransform* Rect(engine::Scene& scene, engine::GameObject* parent, const std::string& name, const Place& place) {
  auto* rect = scene.CreateObject(name, parent)->AddComponent<engine::RectTransform>();
  rect->SetAnchors(place.anchorMin, place.anchorMax);
  rect->SetSizeDelta(place.size);
  rect->SetAnchoredPosition(place.position);
  return rect;
}

engine::Image* Picture(engine::Scene& scene, engine::GameObject* parent, const std::string& name, const Place& place,
                       engine::Color color, std::shared_ptr<engine::Sprite> sprite, bool touchTarget) {
  auto* image = Rect(scene, parent, name, place)->gameObject()->AddComponent<engine::Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  // Decided once, from the sprite given now. A caller that sets the sprite later or wants it
  // stretched has to change this flag itself.
  image->preserveAspect = image->sprite != nullptr;
  image->raycastTarget = touchTarget;
  return image;
}

engine::Text* Label(engine::Scene& scene, engine::GameObject* parent, const std::string& name, const Place& place,
                    const std::string& text, int fontSize, engine::Color color, engine::TextAnchor alignment) {
  auto* label = Rect(scene, parent, name, place)->gameObject()->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  label->raycastTarget = false;
  return label;
}

// Each call adds another ButtonFace to the control, so call it once per control.
void GiveFace(engine::Selectable& control, engine::Image& face, float pressedScale) {
  control.targetGraphic = &face;
  auto* feel = control.gameObject()->AddComponent<ButtonFace>();
  feel->face = face.gameObject();
  feel->pressedScale = pressedScale;
}

engine::Button* FacedButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name, const Place& place,
                            std::shared_ptr<engine::Sprite> sprite, engine::Color color) {
  // The button's own rectangle takes the touches and keeps its place while the face shrinks, so a
  // press near the edge still ends on the button.
  engine::Image* area = Picture(scene, parent, name, place, engine::Color::Clear(), nullptr, true);
  engine::Image* face = Picture(scene, area->gameObject(), "Face", Fill(), color, std::move(sprite));
  // Picture keeps the aspect of a sprite; the face has to fill the whole touch area, even when
  // their proportions differ.
  face->preserveAspect = false;
  auto* button = area->gameObject()->AddComponent<engine::Button>();
  GiveFace(*button, *face);
  return button;
}

engine::Button* ActionButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                             const Place& place, std::shared_ptr<engine::Sprite> sprite, engine::Color color,
                             const std::string& action, std::vector<std::string> args) {
  engine::Button* button = FacedButton(scene, parent, name, place, std::move(sprite), color);
  // An unknown action does not stop the build: the button still appears, and each press that fails
  // logs a warning.
  if (!Actions().Has(action)) engine::Log::Error("button {} calls the unknown action {}", name, action);
  // The name, action and arguments are captured as copies, because the references passed in may be
  // gone by the time of the first click.
  button->onClick.AddListener([name, action, args] {
    std::string error;
    if (!Actions().Invoke(action, args, error)) engine::Log::Warning("button {}: {}", name, error);
  });
  return button;
}

engine::Text* Display(engine::Text* label) {
  label->font = engine::TextFont::Display;
  return label;
}

// Gives null when the button has no target graphic or one that is not an Image, so use the result
// unchecked only for buttons made by FacedButton.
engine::Image* Face(const engine::Button& button) { return dynamic_cast<engine::Image*>(button.targetGraphic); }

void BlocksDropper(engine::GameObject* control) {
  auto* trigger = control->AddComponent<engine::EventTrigger>();
  // Outside a match there is no dropper to block; that is no fault.
  auto run = [](const char* action) {
    std::string error;
    Actions().Invoke(action, {}, error);
  };
  // The two calls are a pair: the press blocks and the release lifts the block. Dropping either
  // would leave the dropper blocked or let the press through.
  trigger->onPointerDown.AddListener([run](engine::PointerEventData&) { run("FruitManager.BlockInputEnter"); });
  trigger->onPointerUp.AddListener([run](engine::PointerEventData&) { run("FruitManager.BlockInputExit"); });
}

}  // namespace game::ui

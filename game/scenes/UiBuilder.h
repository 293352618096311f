#pragma once
// Building blocks for the scenes' screens: rectangles placed by anchors, pictures, labels and
// buttons that call a game action by name ("UIManager.PlayButtonCallback").
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"
#include "game/shell/ButtonFace.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Selectable;
class Sprite;
class Text;
}  // namespace engine

namespace game::ui {

// Where a rectangle sits in its parent: anchors (fractions of the parent), its size beyond what
// the anchors span, and the offset of its centre from the anchors.
struct Place {
  engine::Vec2 anchorMin{0.5f};
  engine::Vec2 anchorMax{0.5f};
  engine::Vec2 position{0.0f};
  engine::Vec2 size{100.0f};
};

// The parent's whole rectangle.
Place Fill();
// A rectangle of `size` centred `position` away from the point `anchor` of the parent.
Place At(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

engine::RectTransform* Rect(engine::Scene& scene, engine::GameObject* parent, const std::string& name, const Place& place);
// A picture, or a flat colour when `sprite` is null. Touch targets stop touches below them.
engine::Image* Picture(engine::Scene& scene, engine::GameObject* parent, const std::string& name, const Place& place,
                       engine::Color color, std::shared_ptr<engine::Sprite> sprite = nullptr,
                       bool touchTarget = false);
engine::Text* Label(engine::Scene& scene, engine::GameObject* parent, const std::string& name, const Place& place,
                    const std::string& text, int fontSize, engine::Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// `control` (a button, toggle or slider) answers a press through `face`, a picture of it that is
// not its touch area: the face is tinted by the control's state, scales to `pressedScale` while
// the control is held, and every press clicks.
void GiveFace(engine::Selectable& control, engine::Image& face, float pressedScale = ButtonFace::kPressedScale);
// A button with its picture. The picture is the button's face, a child "Face" that shrinks and
// darkens while the button is held, and every press clicks; what the button shows (captions,
// icons) goes on the face.
engine::Button* FacedButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name, const Place& place,
                            std::shared_ptr<engine::Sprite> sprite, engine::Color color);
// A faced button whose click runs the game action `action` with `args`. An action the game does
// not know is a mistake in the scene and is logged as an error when it is built.
engine::Button* ActionButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                             const Place& place, std::shared_ptr<engine::Sprite> sprite, engine::Color color,
                             const std::string& action, std::vector<std::string> args = {});
// The label in the rounded display face of titles, numbers and buttons.
engine::Text* Display(engine::Text* label);
// The picture of a faced button.
engine::Image* Face(const engine::Button& button);
// A press on the control blocks the dropper until the release, so pressing a button during a
// match never drops the held piece.
void BlocksDropper(engine::GameObject* control);

}  // namespace game::ui

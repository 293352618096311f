#pragma once
// The helper the game scene's panels are built with: it hangs each panel on the canvas and tells
// the panel controller about it, and makes the cards, labels and buttons the panels share.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/ArtCache.h"
#include "game/art/UiArt.h"
#include "game/core/GameTypes.h"
#include "game/scenes/ScenePalette.h"
#include "game/scenes/UiBuilder.h"
#include "game/shell/UIManager.h"

namespace game {

struct CaptionedButton {
  engine::Button* button;
  engine::Text* caption;
};

// Everything the screens are hung on, and what the panel controller is told about them.
class PanelBuilder {
 public:
  PanelBuilder(engine::Scene& scene, engine::Canvas* canvas, UIManager& controller, art::ArtCache& art)
      : scene_(scene), canvas_(canvas), ui_(controller), art_(art) {}

  engine::GameObject* Panel(UIPanels name) {
    engine::GameObject* panel =
        ui::Rect(scene_, canvas_->gameObject(), std::string(ToString(name)) + "Panel", ui::Fill())->gameObject();
    panel->AddComponent<engine::CanvasGroup>();
    UIManager::Panel record;
    record.panel = panel;
    record.panelName = name;
    ui_.panels.push_back(record);
    return panel;
  }
  // A full-screen shade that takes the touches meant for what lies under the panel.
  void Backdrop(engine::GameObject* panel, engine::Color color) {
    engine::Image* shade = ui::Picture(scene_, panel, "Backdrop", ui::Fill(), color, nullptr, true);
    ui::BlocksDropper(shade->gameObject());
    backdrops_.push_back(shade->GetComponent<engine::RectTransform>());
  }
  // Every backdrop made so far: they fill their panel, and the safe area stretches them over the whole screen.
  const std::vector<engine::RectTransform*>& backdrops() const { return backdrops_; }
  engine::GameObject* Card(engine::GameObject* panel, engine::Vec2 size) {
    return ui::Picture(scene_, panel, "Card", ui::At(engine::Vec2(0.5f), engine::Vec2(0), size), palette::kWhite, art::PanelSprite(art_, size, palette::kCard), true)
        ->gameObject();
  }
  engine::Text* Text(engine::GameObject* parent, const std::string& name, const ui::Place& place, const std::string& text,
                     int size, engine::Color color) {
    return ui::Label(scene_, parent, name, place, text, size, color);
  }
  // A button with a caption; its object carries the name scripts click it by.
  CaptionedButton Button(engine::GameObject* parent, const std::string& name, const ui::Place& place, engine::Color color,
                         const std::string& caption, int fontSize, const std::string& action,
                         std::vector<std::string> args = {}) {
    engine::Button* button =
        ui::ActionButton(scene_, parent, name, place, art::ButtonSprite(art_, place.size, color), palette::kWhite, action,
                         std::move(args));
    ui::BlocksDropper(button->gameObject());
    // The caption sits on the face, above the button's lip.
    engine::Text* label = ui::Display(
        Text(ui::Face(*button)->gameObject(), "Caption", {engine::Vec2(0, 0.09f), engine::Vec2(1), engine::Vec2(0), engine::Vec2(0)}, caption, fontSize, palette::kWhite));
    return {button, label};
  }
  // A panel that only shows its title and leads back to the main menu.
  engine::GameObject* SimplePanel(UIPanels name, const std::string& title) {
    engine::GameObject* panel = Panel(name);
    Backdrop(panel, palette::kShade);
    engine::GameObject* card = Card(panel, engine::Vec2(860, 1000));
    ui::Display(Text(card, "Title", ui::At(engine::Vec2(0.5f, 1), engine::Vec2(0, -110), engine::Vec2(800, 140)), title, 80, palette::kTitle));
    Button(card, std::string(ToString(name)) + "BackButton", ui::At(engine::Vec2(0.5f, 0), engine::Vec2(0, 120), engine::Vec2(520, 130)), palette::kButtonWood,
           "Back", 54, "UIManager.OpenPanelButton", {"MainMenu"});
    return card;
  }

  engine::Scene& scene() { return scene_; }
  engine::Canvas* canvas() { return canvas_; }
  art::ArtCache& art() { return art_; }

 private:
  engine::Scene& scene_;
  engine::Canvas* canvas_;
  UIManager& ui_;
  art::ArtCache& art_;
  std::vector<engine::RectTransform*> backdrops_;
};

}  // namespace game

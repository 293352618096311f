#pragma once
// The full-screen page of the local rewarded ad: a canvas in front of every other one with the
// "advertised" card, the countdown and, once the countdown is over, the close button
// "AdCloseButton". It is a UI object like every panel (drawn as a canvas, pressed through the
// event system), and its canvas captures the pointer, so no press on it reaches the game. The
// ad opens a page when it goes on screen; the page closes itself in the first frame the ad is
// no longer shown. It lives among the objects kept across scene loads, so a load leaves it up.
#include "engine/core/Component.h"

namespace engine {

class GameObject;
class Text;

class LocalAdPage : public Behaviour<LocalAdPage> {
 public:
  // In front of every canvas of the game's scenes.
  static constexpr int kSortingOrder = 1000;

  // Builds the page of the local ad on screen now, in the running game.
  static void Open();

  void Update() override;
  void VisitReferences(ReferenceMap& map) override;

 private:
  Text* status_ = nullptr;
  GameObject* closeButton_ = nullptr;
};

}  // namespace engine

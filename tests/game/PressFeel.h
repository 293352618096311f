#pragma once
// What a player sees and hears of one press: a finger held on a control for a few frames and
// lifted. Every button of the game feels the same: its face shrinks while held, springs back at
// the lift, and the press clicks once.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/audio/RecordingMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ButtonFace.h"

namespace game {

struct PressFeel {
  float heldScale = 1;      // the face's scale while the finger is down
  float liftedScale = 1;    // and once it is lifted
  int clicks = 0;           // clicks heard from the press to the lift
  bool operator==(const PressFeel&) const = default;
};

inline void PrintTo(const PressFeel& f, std::ostream* out) {
  *out << "{held " << f.heldScale << ", lifted " << f.liftedScale << ", " << f.clicks << " clicks}";
}

inline constexpr PressFeel kButtonFeel{ButtonFace::kPressedScale, 1, 1};

// Presses the middle of `control` for five frames, watching its face (the child "Face", which
// shows the control) and listening to `mixer`.
inline PressFeel FeelPress(engine::Runtime& runtime, engine::RecordingMixer& mixer, engine::GameObject& control) {
  constexpr float kFrame = 1.0f / 60.0f;
  const engine::GameObject* face = control.FindDescendant("Face");
  if (!face) {
    ADD_FAILURE() << control.name << " has no face";
    return {};
  }
  mixer.Clear();
  engine::Vec2 point = control.GetComponent<engine::RectTransform>()->screenRect().center();
  PressFeel feel;
  runtime.input().PointerDown(point);
  for (int i = 0; i < 5; ++i) runtime.RunFrame(kFrame);
  feel.heldScale = face->transform().localScale().x;
  runtime.input().PointerUp(point);
  runtime.RunFrame(kFrame);
  feel.liftedScale = face->transform().localScale().x;
  feel.clicks = mixer.Count("click");
  return feel;
}

}  // namespace game

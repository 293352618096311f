#include "game/scenes/ShellAssets.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/UiArt.h"
#include "game/boosters/HummerScript.h"
#include "game/scenes/MenuMusic.h"

namespace game {

namespace {

constexpr float kStrikeSeconds = 0.5f;

// The hammer leans back, comes down on the piece with a little squash, and settles; the end of
// the clip starts the strike on the piece. At 36 degrees the head stands right above the turning
// point, which sits below the piece.
std::shared_ptr<const engine::AnimatorController> MakeHammerStrike() {
  engine::AnimationClip clip;
  clip.name = "Strike";
  clip.length = kStrikeSeconds;
  clip.tracks.push_back({"", engine::AnimatedProperty::LocalEulerAngles, {},
                         {{0, {0, 0, 60, 0}}, {0.22f, {0, 0, 85, 0}}, {0.34f, {0, 0, 36, 0}}, {kStrikeSeconds, {0, 0, 40, 0}}}});
  clip.tracks.push_back({"", engine::AnimatedProperty::LocalScale, {},
                         {{0, {1, 1, 1, 0}}, {0.34f, {1, 1, 1, 0}}, {0.4f, {1.12f, 0.9f, 1, 0}}, {kStrikeSeconds, {1, 1, 1, 0}}}});
  clip.events.push_back({kStrikeSeconds, "OnAnimationEnd"});
  auto controller = std::make_shared<engine::AnimatorController>("Hammer");
  controller->AddState("Strike", std::make_shared<engine::AnimationClip>(std::move(clip)));
  return controller;
}

std::unique_ptr<engine::GameObject> MakeHammer(std::shared_ptr<const engine::AnimatorController> strike,
                                               art::ArtCache& art) {
  auto hammer = engine::MakeTemplate("Hummer");
  auto* rect = hammer->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta(engine::Vec2(300));
  // Turns about the end of the handle in the picture.
  rect->SetPivot(engine::Vec2(0.28f, 0.17f));
  auto* image = hammer->AddComponent<engine::Image>();
  image->sprite = art::IconSprite(art, art::Icon::Hammer);
  image->raycastTarget = false;
  hammer->AddComponent<engine::Animator>()->SetController(std::move(strike));
  hammer->AddComponent<HummerScript>();
  return hammer;
}

}  // namespace

ShellAssets::ShellAssets(ShellContent loaded, art::ArtCache& art)
    : content(std::move(loaded)),
      music(MakeMenuMusic()),
      hammerStrike(MakeHammerStrike()),
      hammer(MakeHammer(hammerStrike, art)) {}

}  // namespace game

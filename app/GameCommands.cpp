/*
 * Turns scenario commands into what a finger does: pointer events put into the runtime's input,
 * with frames run between them so that the game sees each step. RegisterGameCommands binds the
 * command words to the functions here and adds argument checks. Drop steers the dropper through
 * world positions projected by the main camera, while Click and Hold first ask ClickBlocker, which
 * casts a ray at the button's middle, and then press that same point. The ad and invoke commands
 * bypass the input, so they hand an event to the note callback before acting.
 */
#include "app/GameCommands.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/services/LocalClock.h"
#include "engine/services/LocalRewardedAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameTypes.h"
#include "game/field/FruitManager.h"
#include "game/match/GameManager.h"
#include "game/scenes/Actions.h"
#include "game/shell/VexoSdkScript.h"

namespace app {

namespace {

// Long enough for a spawn delay and a revive; a dropper that stays locked longer is stuck.
constexpr double kReadySeconds = 10;
// The most frames Drop waits for the slide; when they run out, the piece is released from wherever
// the dropper has got to.
constexpr int kSlideFrames = 300;
// The same patience counted in frames, at 60 a second: 10 seconds give 600. DropUntil counts
// frames, whereas Drop compares clock times.
constexpr int kReadyFrames = static_cast<int>(kReadySeconds * 60);
// An hour: longer than any scene needs a button held.
constexpr double kLongestHoldSeconds = 3600;
// More drops than any container holds.
constexpr int kMaxDropsUntil = 200;

// Gives a text even without a manager, so failure messages can quote it in such a scene.
std::string StateName() {
  return game::GameManager::instance ? game::ToString(game::GameManager::instance->gameState) : "no GameManager";
}


bool DropperReady() { return game::FruitManager::Instance && game::FruitManager::Instance->InputAccepted(); }

// The states a match can be in, by name.
std::vector<std::string> StateNames() {
  // The names come from the same ToString that StateName uses, so a state accepted on a script
  // line compares equal in DropUntil.
  std::vector<std::string> names;
  for (game::GameState s : {game::GameState::Menu, game::GameState::Game, game::GameState::Gameover,
                            game::GameState::Settings, game::GameState::Revive})
    names.push_back(game::ToString(s));
  return names;
}

// Drops at world x, piece after piece, until the match is in `state`: stacks pieces until the
// match is lost, for instance.
void DropUntil(ScenarioContext& c, engine::Runtime& runtime, const std::string& state, float worldX) {
  // A round waits for the state or a ready dropper, then drops one piece. A match already in the
  // state gets no drop at all.
  for (int drops = 0; drops < kMaxDropsUntil; ++drops) {
    for (int frame = 0; frame < kReadyFrames && StateName() != state && !DropperReady(); ++frame) c.RunFrames(1);
    // Tested before readiness, because a match that has just reached the state may also have
    // locked the dropper, and that counts as success.
    if (StateName() == state) return;
    if (!DropperReady())
      return c.Fail(fmt::format("drop-until {} {}: the dropper takes no input (match state {})", state, worldX, StateName()));
    // A release clears canControl, so the flag still being set afterwards means the piece was not
    // let go and the run has already been failed.
    Drop(c, runtime, worldX);
    // Drop has said why.
    if (game::FruitManager::Instance->canControl) return;
  }
  c.Fail(fmt::format("drop-until {} {}: still {} after {} drops", state, worldX, StateName(), kMaxDropsUntil));
}

// Scripts the outcome of the local rewarded ad (ready, notready, loadfail, reward, close,
// displayfail).
void ScriptAd(ScenarioContext& c, engine::Runtime& runtime, const NoteForReplay& note, const std::string& outcome) {
  // The cast gives null when the service is another kind of rewarded ads, which cannot be scripted
  // this way.
  auto* ads = dynamic_cast<engine::LocalRewardedAds*>(&runtime.services().ads());
  if (!ads) return c.Fail("ad " + outcome + ": the rewarded ads are not the local ones");
  // Noted before Script answers, so an outcome that the ads then refuse has been noted too.
  note(ReplayEvent::Ad(outcome));
  if (!ads->Script(outcome)) c.Fail("ad " + outcome + ": the local rewarded ads do not take it");
}

// The first button named `name`, shown ones before hidden ones; null when there is none.
engine::Button* FindButton(engine::Runtime& runtime, const std::string& name) {
  // A hidden button is kept as a fallback so that ClickBlocker can report it as hidden rather than
  // missing. Objects of the right name without a Button are passed over.
  engine::Button* hidden = nullptr;
  engine::Button* shown = nullptr;
  runtime.scenes().ForEachRoot([&](engine::GameObject& root) {
    root.VisitTree(true, [&](const engine::GameObject& o) {
      if (o.name != name) return true;
      if (auto* button = o.GetComponent<engine::Button>()) {
        if (o.activeInHierarchy()) shown = button;
        else if (!hidden) hidden = button;
      }
      return shown == nullptr;
    });
  });
  return shown ? shown : hidden;
}

// The point a finger presses on the button: the middle of its rectangle.
engine::Vec2 PressPoint(const engine::Button& button) {
  return button.gameObject()->GetComponent<engine::RectTransform>()->screenRect().center();
}

// The portal's reward flag, when the line gives one.
std::optional<bool> RewardFlag(const std::vector<std::string>& args) {
  // args[0] is the handler name. One word gives no flag, and a second word gives true just for the
  // text true; the check registered with the command refuses other spellings.
  if (args.size() < 2) return std::nullopt;
  return args[1] == "true";
}

}  // namespace

// The list is a function static, so the returned reference stays valid; the ad command takes its
// allowed words from it.
const std::vector<std::string>& AdOutcomes() {
  static const std::vector<std::string> outcomes = {"ready", "notready", "loadfail", "displayfail", "reward", "close"};
  return outcomes;
}

void Drop(ScenarioContext& c, engine::Runtime& runtime, float worldX) {
  double until = runtime.clock().unscaledTime() + kReadySeconds;
  // The manager is looked up again on each pass, since running a frame can change which one
  // exists.
  while (!(game::FruitManager::Instance && game::FruitManager::Instance->InputAccepted()) &&
         runtime.clock().unscaledTime() < until)
    c.RunFrames(1);
  game::FruitManager* field = game::FruitManager::Instance;
  engine::Camera* camera = engine::Camera::main();
  if (!field || !field->InputAccepted() || !camera) {
    c.Fail(fmt::format("drop {}: the dropper takes no input (match state {})", worldX, StateName()));
    return;
  }
  engine::InputState& input = runtime.input();
  engine::Vec3 dropper = field->transform()->position();
  auto toScreen = [camera](engine::Vec3 world) { return engine::Vec2(camera->WorldToScreenPoint(world)); };
  // The press starts at the dropper's own place on the screen and gets a frame of its own, so the
  // game sees a press before the move.
  input.PointerDown(toScreen(dropper));
  c.RunFrames(1);
  // Just x changes; keeping the dropper's y and z projects the target at the same height and
  // depth.
  input.PointerMove(toScreen(engine::Vec3(worldX, dropper.y, dropper.z)));
  // A match lost meanwhile stops the dropper where it is.
  for (int i = 0; i < kSlideFrames && field->InputAccepted(); ++i) {
    // Arrival is judged against the field's own spawn position, not against worldX; a gap below
    // 0.001 counts as there.
    if (std::abs(field->transform()->position().x - field->GetSpawnPosition().x) < 1e-3f) break;
    c.RunFrames(1);
  }
  // Lifts where the pointer already is, so the release adds no further movement.
  input.PointerUp(input.pointerPosition());
  c.RunFrames(1);
  // The frame above has handled the release, so control still being held means that no piece fell.
  if (field->canControl) c.Fail(fmt::format("drop {}: the piece was not released (match state {})", worldX, StateName()));
}

// The tests run from the most basic obstacle to the most specific, and the first that applies is
// the answer. A button that is both covered and disabled is therefore reported as covered.
std::string ClickBlocker(engine::Runtime& runtime, const std::string& name) {
  engine::Button* button = FindButton(runtime, name);
  if (!button) return "there is no button of that name";
  engine::GameObject* object = button->gameObject();
  if (!object->activeInHierarchy()) return "the button is hidden";
  if (!engine::EventSystem::current()) return "the scene takes no pointer input";
  engine::RaycastResult hit = engine::EventSystem::Raycast(PressPoint(*button));
  if (!hit) return "the button is hidden (nothing there takes a touch)";
  // A hit on a child, such as a label lying on the button, counts as a hit on the button itself.
  if (hit.gameObject != object && !hit.gameObject->IsDescendantOf(object))
    return "the button is covered by " + hit.gameObject->name;
  if (!button->IsInteractable()) return "the button is not interactable";
  return {};
}

std::optional<engine::Vec2> ButtonPressPoint(engine::Runtime& runtime, const std::string& name) {
  if (!ClickBlocker(runtime, name).empty()) return std::nullopt;
  // An empty answer from ClickBlocker proves that the button exists, and no frame runs in between,
  // so the pointer can be used unchecked.
  return PressPoint(*FindButton(runtime, name));
}

void Click(ScenarioContext& c, engine::Runtime& runtime, const std::string& name) {
  if (std::string blocker = ClickBlocker(runtime, name); !blocker.empty())
    return c.Fail(fmt::format("click {}: {}", name, blocker));
  // The point is taken once, so press and release land on the same spot even if the button moves
  // during the frame between them.
  engine::Vec2 point = PressPoint(*FindButton(runtime, name));
  engine::InputState& input = runtime.input();
  input.PointerDown(point);
  c.RunFrames(1);
  input.PointerUp(point);
  c.RunFrames(1);
}

void Hold(ScenarioContext& c, engine::Runtime& runtime, const std::string& name, double seconds) {
  if (std::string blocker = ClickBlocker(runtime, name); !blocker.empty())
    return c.Fail(fmt::format("hold {}: {}", name, blocker));
  engine::Vec2 point = PressPoint(*FindButton(runtime, name));
  engine::InputState& input = runtime.input();
  input.PointerDown(point);
  // Runs game time with the pointer down; the frame after the release lets the game react to it.
  c.RunGameSeconds(seconds);
  input.PointerUp(point);
  c.RunFrames(1);
}

// The handlers keep a reference to the runtime, which must outlive the registered commands; note
// is copied into those that use it.
void RegisterGameCommands(ScenarioCommands& commands, engine::Runtime& runtime, NoteForReplay note) {
  commands.Register("drop", {{Arg::Float()}, "drop WORLD_X",
                             [&runtime](ScenarioContext& c, auto& a) { Drop(c, runtime, ParseFloat(a[0])); }});
  commands.Register("click", {{Arg::Word()}, "click BUTTON_NAME",
                              [&runtime](ScenarioContext& c, auto& a) { Click(c, runtime, a[0]); }});
  commands.Register("hold", {{Arg::Word(), Arg::Float(0, kLongestHoldSeconds)}, "hold BUTTON_NAME SECONDS",
                             [&runtime](ScenarioContext& c, auto& a) { Hold(c, runtime, a[0], ParseFloat(a[1])); },
                             [](const std::vector<std::string>& a) -> std::string {
                               // The argument's range starts at 0, so this check is what shuts out
                               // 0 itself: 0.5 passes, 0 gets the message.
                               return ParseFloat(a[1]) > 0 ? "" : "SECONDS must be above 0";
                             }});
  commands.Register("drop-until", {{Arg::OneOf(StateNames()), Arg::Float()}, "drop-until STATE WORLD_X",
                                   [&runtime](ScenarioContext& c, auto& a) { DropUntil(c, runtime, a[0], ParseFloat(a[1])); }});
  commands.Register("ad", {{Arg::OneOf(AdOutcomes())}, "ad ready|notready|loadfail|displayfail|reward|close",
                           [&runtime, note](ScenarioContext& c, auto& a) { ScriptAd(c, runtime, note, a[0]); }});
  // The local clock stands at the given moment and runs on from there with the frames.
  commands.Register("clock", {{Arg::Word([](const std::string& w) -> std::string {
                                // The same parser runs in the handler below, which relies on this
                                // check when it dereferences the result.
                                if (engine::ParseLocalTime(w)) return {};
                                return fmt::format("must be a real date and time YYYY-MM-DDTHH:MM:SS, not '{}'", w);
                              })},
                              "clock YYYY-MM-DDTHH:MM:SS",
                              [&runtime](ScenarioContext&, auto& a) {
                                runtime.services().SetClock(
                                    std::make_unique<engine::SetLocalClock>(*engine::ParseLocalTime(a[0])));
                              }});
  // The web portal's calls, as its page script makes them.
  commands.Register("portal", {{Arg::OneOf(game::VexoSdkScript::HandlerNames()), Arg::Rest()}, "portal HANDLER [true|false]",
                               [](ScenarioContext& c, auto& a) {
                                 // Call answers with a reason, and an empty one means the call
                                 // went through.
                                 if (std::string why = game::VexoSdkScript::Call(a[0], RewardFlag(a)); !why.empty())
                                   c.Fail("portal " + a[0] + ": " + why);
                               },
                               [](const std::vector<std::string>& a) -> std::string {
                                 // The handler name counts as one word, so a flag makes two and a
                                 // third is refused. Whether this handler accepts the flag, or its
                                 // absence, is left to CheckCall.
                                 if (a.size() > 2 || (a.size() == 2 && a[1] != "true" && a[1] != "false"))
                                   return "the reward flag is true or false";
                                 return game::VexoSdkScript::CheckCall(a[0], RewardFlag(a));
                               }});
  // Drops the leading Class.Method: the words A.B 3 x become 3 and x. The list must hold at least
  // that first word, which the Arg::Word in front stands for.
  auto actionArgs = [](const std::vector<std::string>& a) { return std::vector<std::string>(a.begin() + 1, a.end()); };
  commands.Register("invoke", {{Arg::Word(), Arg::Rest()}, "invoke Class.Method [ARGS]",
                               [actionArgs, note](ScenarioContext& c, auto& a) {
                                 // Handed over before the action runs, so an action that ends the
                                 // process has already been noted.
                                 note(ReplayEvent::Invoke(a[0], actionArgs(a)));
                                 std::string error;
                                 if (!game::Actions().Invoke(a[0], actionArgs(a), error)) c.Fail("invoke " + a[0] + ": " + error);
                               },
                               [actionArgs](const std::vector<std::string>& a) { return game::Actions().Check(a[0], actionArgs(a)); }});
}

}  // namespace app

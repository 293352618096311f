#include "app/GameCommands.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/core/GameTypes.h"
#include "game/field/FruitManager.h"
#include "game/match/GameManager.h"
#include "game/scenes/Actions.h"

namespace app {

namespace {

// Long enough for a spawn delay and a revive; a dropper that stays locked longer is stuck.
constexpr double kReadySeconds = 10;
constexpr int kSlideFrames = 300;

std::string StateName() {
  return game::GameManager::instance ? game::ToString(game::GameManager::instance->gameState) : "no GameManager";
}

// Presses at the dropper, slides the finger to world x, lifts it, and runs the frame of the release.
void Drop(ScenarioContext& c, engine::Runtime& runtime, float worldX) {
  double until = runtime.clock().unscaledTime() + kReadySeconds;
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
  input.PointerDown(toScreen(dropper));
  c.RunFrames(1);
  input.PointerMove(toScreen(engine::Vec3(worldX, dropper.y, dropper.z)));
  for (int i = 0; i < kSlideFrames; ++i) {
    if (std::abs(field->transform()->position().x - field->GetSpawnPosition().x) < 1e-3f) break;
    c.RunFrames(1);
  }
  input.PointerUp(input.pointerPosition());
  c.RunFrames(1);
  if (field->canControl) c.Fail(fmt::format("drop {}: the piece was not released (match state {})", worldX, StateName()));
}

}  // namespace

void RegisterGameCommands(ScenarioCommands& commands, engine::Runtime& runtime) {
  using A = ArgType;
  commands.Register("drop", {{A::Float}, "drop WORLD_X",
                             [&runtime](ScenarioContext& c, auto& a) { Drop(c, runtime, ParseFloat(a[0])); }});
  commands.Register("invoke", {{A::Word, A::Rest}, "invoke Class.Method [ARGS]", [](ScenarioContext& c, auto& a) {
                                 std::vector<std::string> args(a.begin() + 1, a.end());
                                 std::string error;
                                 if (!game::Actions().Invoke(a[0], args, error)) c.Fail("invoke " + a[0] + ": " + error);
                               }});
}

}  // namespace app

#include "app/Bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/GameCommands.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ModesManager.h"
#include "game/economy/ScoreManager.h"
#include "game/field/Fruit.h"
#include "game/field/FruitManager.h"
#include "game/field/MergeManager.h"
#include "game/match/GameManager.h"

namespace app {

namespace {

// A match longer than this is taken to be stuck rather than played.
constexpr double kLongestMatchSeconds = 4 * 60 * 60;
// What the menu, the failure panel and a revive may take at most.
constexpr double kPatienceSeconds = 10;
// Columns the bot considers across the dropper's travel.
constexpr int kColumns = 17;

game::GameState State() { return game::GameManager::instance ? game::GameManager::instance->gameState : game::GameState::Menu; }

bool InPlay() { return State() == game::GameState::Game || State() == game::GameState::Revive; }

// Runs frames until `done` holds or `seconds` of real time have passed; whether it holds.
template <class Done>
bool FramesUntil(ScenarioContext& c, engine::Runtime& runtime, Done done, double seconds = kPatienceSeconds) {
  double until = runtime.clock().unscaledTime() + seconds;
  while (!done() && runtime.clock().unscaledTime() < until) c.RunFrames(1);
  return done();
}

struct Disc {
  engine::Vec2 centre;
  float radius;
  game::FruitType type;
};

// The pieces in play, as the discs their colliders make.
std::vector<Disc> PiecesInPlay() {
  std::vector<Disc> discs;
  std::vector<game::Fruit*> active;
  for (game::Fruit* piece : game::FruitManager::Instance->GetAllActiveFruits(active)) {
    if (!piece->canBeMerged || !piece->dinamic) continue;
    engine::Vec3 p = piece->transform()->position();
    float radius = 0;
    for (engine::Collider* collider : piece->colliders)
      radius = std::max(radius, collider->bounds().extents().x);
    discs.push_back({engine::Vec2(p), radius, piece->fruitType});
  }
  return discs;
}

// Where to drop the held piece: over the highest piece of its own size, so they meet; with none,
// over the column whose pile is lowest.
float ChooseX(const game::FruitManager& field) {
  std::vector<Disc> pieces = PiecesInPlay();
  float half = field.spatiu - 0.5f * field.sizeOfFruit.x;
  if (const game::Fruit* held = field.currentFruit.Get()) {
    std::optional<Disc> best;
    for (const Disc& d : pieces)
      if (d.type == held->fruitType && (!best || d.centre.y > best->centre.y)) best = d;
    if (best) return std::clamp(best->centre.x, -half, half);
  }
  float bestX = 0, lowest = 0;
  for (int i = 0; i < kColumns; ++i) {
    float x = -half + 2 * half * static_cast<float>(i) / (kColumns - 1);
    float top = -1e9f;
    for (const Disc& d : pieces) {
      float dx = std::abs(d.centre.x - x);
      if (dx < d.radius) top = std::max(top, d.centre.y + std::sqrt(d.radius * d.radius - dx * dx));
    }
    // Ties go to the middle, where a piece has room on both sides.
    if (i == 0 || top < lowest - 1e-3f || (std::abs(top - lowest) <= 1e-3f && std::abs(x) < std::abs(bestX))) {
      bestX = x;
      lowest = top;
    }
  }
  return bestX;
}

int StockOfRevives() {
  return game::CollectablesManager::Instance ? game::CollectablesManager::Instance->ReturnRevives() : 0;
}

// Chooses the mode on the modes panel, as a player would: the menu's Modes button, then the
// mode's own button, which leads back to the menu. Empty when chosen, else why not.
std::optional<BotOutcome> ChooseMode(ScenarioContext& c, engine::Runtime& runtime, int mode, std::string& error) {
  if (!FramesUntil(c, runtime, [&] { return ClickBlocker(runtime, "ModesButton").empty(); })) {
    error = "the modes button never became pressable: " + ClickBlocker(runtime, "ModesButton");
    return BotOutcome::Unfinished;
  }
  int count = game::ModesManager::Instance ? static_cast<int>(game::ModesManager::Instance->modesData.size()) : 0;
  if (mode < 0 || mode >= count) {
    error = fmt::format("there is no mode {} (the modes are 0 to {})", mode, count - 1);
    return BotOutcome::NoSuchMode;
  }
  Click(c, runtime, "ModesButton");
  std::string button = "ModeButton" + std::to_string(mode);
  if (!FramesUntil(c, runtime, [&] { return ClickBlocker(runtime, button).empty(); })) {
    error = "the button of mode " + std::to_string(mode) + " never became pressable: " + ClickBlocker(runtime, button);
    return BotOutcome::Unfinished;
  }
  Click(c, runtime, button);
  // The custom mode's button opens the custom panel while the set is not complete.
  if (game::ModesManager::Instance && game::ModesManager::Instance->modes != mode) {
    error = "the button of mode " + std::to_string(mode) + " did not choose it (the custom mode needs a set: My set)";
    return BotOutcome::Unfinished;
  }
  if (!c.stopped()) return std::nullopt;
  error = "the run stopped before the match started";
  return BotOutcome::Unfinished;
}

}  // namespace

BotOutcome PlayMatch(ScenarioContext& c, engine::Runtime& runtime, std::optional<int> mode, const std::string& startButton,
                     BotResult& result, std::string& error) {
  result = BotResult();
  if (mode)
    if (std::optional<BotOutcome> failed = ChooseMode(c, runtime, *mode, error)) return *failed;
  engine::Subscription merges = game::MergeManager::onMergeProcessed.Subscribe([&result](game::FruitType t, engine::Vec2) {
    ++result.merges;
    result.largest = std::max(result.largest, static_cast<int>(t) + 1);
  });

  if (!FramesUntil(c, runtime, [&] { return ClickBlocker(runtime, startButton).empty(); })) {
    error = startButton + " never became pressable: " + ClickBlocker(runtime, startButton);
    return BotOutcome::Unfinished;
  }
  Click(c, runtime, startButton);
  if (!InPlay()) {
    error = startButton + " did not start a match";
    return BotOutcome::Unfinished;
  }
  double start = runtime.clock().time();
  unsigned long long firstFrame = runtime.clock().frameCount();

  while (!c.stopped()) {
    if (runtime.clock().time() - start > kLongestMatchSeconds) {
      error = fmt::format("the match is still going after {} seconds", kLongestMatchSeconds);
      return BotOutcome::Unfinished;
    }
    game::FruitManager* field = game::FruitManager::Instance;
    if (InPlay() && field && field->InputAccepted()) {
      Drop(c, runtime, ChooseX(*field));
      continue;
    }
    if (State() != game::GameState::Gameover) {
      c.RunFrames(1);
      continue;
    }
    // Lost: the failure panel offers the revive.
    double lostAt = runtime.clock().time();
    if (StockOfRevives() <= 0) {
      result.seconds = lostAt - start;
      result.frames = runtime.clock().frameCount() - firstFrame;
      break;
    }
    if (!FramesUntil(c, runtime, [&] { return ClickBlocker(runtime, "ReviveButton").empty(); })) {
      error = "the revive button never became pressable: " + ClickBlocker(runtime, "ReviveButton");
      return BotOutcome::Unfinished;
    }
    Click(c, runtime, "ReviveButton");
    if (!FramesUntil(c, runtime, InPlay)) {
      error = "the revive did not resume the match";
      return BotOutcome::Unfinished;
    }
  }
  if (c.stopped()) {
    error = "the run stopped before the match ended";
    return BotOutcome::Unfinished;
  }
  result.score = game::ScoreManager::Instance ? game::ScoreManager::Instance->ReturnScore() : 0;
  result.mode = game::FruitManager::Instance ? game::FruitManager::Instance->currentModeIndex : 0;
  return BotOutcome::Played;
}

std::string Summary(const BotResult& r) {
  return fmt::format("score={} merges={} largest={} frames={} time={:.2f} mode={}", r.score, r.merges, r.largest,
                     r.frames, r.seconds, r.mode);
}

}  // namespace app

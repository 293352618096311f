#pragma once
// A player of its own: presses play, drops piece after piece (onto an equal piece near the top
// when there is one, else into the lowest column), revives while it has revives in stock, and
// stops when the match is lost.
#include <optional>
#include <string>

#include "app/Scenario.h"

namespace engine {
class Runtime;
}

namespace app {

struct BotResult {
  int score = 0;
  int merges = 0;
  // The largest size a merge made, 1 (smallest) to 13; 0 without a merge.
  int largest = 0;
  unsigned long long frames = 0;
  double seconds = 0;  // game time from the play button to the lost match
  int mode = 0;
};

enum class BotOutcome {
  Played,      // to its end
  NoSuchMode,  // the modes panel has no mode of that number
  Unfinished,  // the match could not be played to its end
};

// Plays one match from the main menu, in `mode` when given (chosen on the modes panel) or else in
// the one the menu opened with, started by the menu's `startButton` (PlayButton, or DailyButton
// for the daily match). The reason is in `error` when it was not played.
BotOutcome PlayMatch(ScenarioContext& c, engine::Runtime& runtime, std::optional<int> mode, const std::string& startButton,
                     BotResult& result, std::string& error);

// score=N merges=N largest=N frames=N time=SECONDS mode=N
std::string Summary(const BotResult& result);

}  // namespace app

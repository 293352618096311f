#pragma once
// A button handler that starts the game scene afresh.

namespace game {

class Events {
 public:
  static void ReplayGame();
};

}  // namespace game

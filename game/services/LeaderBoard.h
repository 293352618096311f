#pragma once
// The platform game service's leaderboard as the match sees it.
#include "engine/core/Component.h"

namespace game {

class LeaderBoard : public engine::Behaviour<LeaderBoard> {
 public:
  static inline LeaderBoard* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // The score of a lost match. The game never signs in to the service, so nothing is submitted.
  void ReportHighScore(int score);
};

}  // namespace game

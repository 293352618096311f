#pragma once
// The banner on the failure panel that celebrates a match that beat the best score ("New best!")
// or the best of the day ("Best today!"), against the bests as they stood when the match began.
// It pops in and plays its fanfare as the panel comes up. It lives outside the panel, which is
// inactive until it shows, so that it hears the loss.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/GameTypes.h"

namespace engine {
class Text;
}

namespace game {

class MatchSounds;

class BestScoreBanner : public engine::Behaviour<BestScoreBanner> {
 public:
  static constexpr const char* kNewBest = "New best!";
  static constexpr const char* kBestToday = "Best today!";

  // Set by the scene: the banner on the failure panel and its words.
  engine::GameObject* banner = nullptr;
  engine::Text* label = nullptr;
  MatchSounds* sounds = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  void StateChanged(GameState state);

  int bestAtStart_ = 0;
  int dayBestAtStart_ = 0;
  bool wasShown_ = false;
  float shownFor_ = 0;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

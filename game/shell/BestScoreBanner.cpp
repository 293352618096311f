#include "game/shell/BestScoreBanner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/economy/ScoreManager.h"
#include "game/match/GameManager.h"
#include "game/shell/MatchSounds.h"

namespace game {

void BestScoreBanner::Awake() {
  subscriptions_.push_back(GameManager::onGameStateChanged.Subscribe([this](GameState s) { StateChanged(s); }));
}

void BestScoreBanner::Start() {
  // The score has read both bests when it was created; the match has not ended yet.
  if (ScoreManager::Instance) {
    bestAtStart_ = ScoreManager::Instance->bestScore;
    dayBestAtStart_ = ScoreManager::Instance->newBestScore;
  }
}

void BestScoreBanner::OnDestroy() { subscriptions_.clear(); }

void BestScoreBanner::VisitReferences(engine::ReferenceMap& map) {
  map(banner);
  map(label);
  map(sounds);
}

void BestScoreBanner::StateChanged(GameState state) {
  if (state != GameState::Gameover || !ScoreManager::Instance) return;
  int score = ScoreManager::Instance->score;
  const char* said = score > bestAtStart_ ? kNewBest : score > dayBestAtStart_ ? kBestToday : nullptr;
  if (!banner) return;
  if (said && label) label->text = said;
  banner->SetActive(said != nullptr);
}

void BestScoreBanner::Update() {
  bool shown = banner && banner->activeInHierarchy();
  if (shown && !wasShown_) {
    // The panel has come up with the banner on it.
    shownFor_ = 0;
    if (sounds) sounds->PlayNewBest();
  }
  wasShown_ = shown;
  if (!shown) return;
  shownFor_ += engine::Time::unscaledDeltaTime();
  // Pops in past its size, then breathes gently.
  float grow = std::min(1.0f, shownFor_ / 0.25f);
  float pop = 0.4f + 0.6f * grow + 0.25f * std::sin(3.14159f * grow);
  float breathe = grow < 1 ? 0.0f : 0.04f * std::sin(6.2831853f * 0.8f * (shownFor_ - 0.25f));
  banner->transform().SetLocalScale(engine::Vec3(pop + breathe));
}

}  // namespace game

/*
 * Runs the daily match from the menu's call to the stored result. Play fixes the date, seeds the
 * pieces from it and starts the match in the daily mode; the handlers then report pieces and
 * record the score. A non-empty date is what marks the match as daily, and both handlers ignore
 * other matches.
 */
#include "game/shell/DailyChallenge.h"

#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/services/LocalClock.h"
#include "game/economy/ModesManager.h"
#include "game/economy/ScoreManager.h"
#include "game/field/FruitManager.h"
#include "game/match/GameManager.h"
#include "game/shell/UIManager.h"

namespace game {

void DailyChallenge::Awake() {
  Instance = this;
  stateChanges_ = GameManager::onGameStateChanged.Subscribe([this](GameState s) { GameStateChanged(s); });
  pieces_ = FruitManager::onNextFruitIndexSet.Subscribe([this] {
    if (playing() && FruitManager::Instance) onDailyPiece.Raise(FruitManager::Instance->nextFruitIndex);
  });
}

void DailyChallenge::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::uint64_t DailyChallenge::SeedOf(const std::string& date) { return engine::HashText("mergedrop daily " + date); }

void DailyChallenge::Play() {
  if (playing() || !FruitManager::Instance || !ModesManager::Instance || !UIManager::Instance) return;
  // The first ten characters are the date alone. Setting it turns playing() on, so it precedes the
  // steps that start the match.
  date_ = engine::FormatLocalTime(engine::Runtime::Current().services().clock().Now()).substr(0, 10);
  // Must be read before SelectMode changes the mode.
  playersMode_ = ModesManager::Instance->modes;
  onDailyStarted.Raise(date_);
  FruitManager::Instance->DrawPiecesFrom(SeedOf(date_));
  ModesManager::Instance->SelectMode(kMode);
  UIManager::Instance->PlayButtonCallback();
}

void DailyChallenge::GameStateChanged(GameState state) {
  if (!playing() || state != GameState::Gameover || !ScoreManager::Instance) return;
  int score = ScoreManager::Instance->ReturnScore();
  // A new date replaces even a higher score: 500 from another day gives way to 120, after which
  // the same day needs 121.
  if (dailyDateKey.Get() != date_ || score > dailyBestScoreKey.Get()) {
    dailyDateKey.Set(date_);
    dailyBestScoreKey.Set(score);
  }
  // The daily mode was chosen for this match only.
  ModesManager::StoreMode(playersMode_);
}

}  // namespace game

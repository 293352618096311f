#pragma once
// Today's match: on one local date every player gets the same pieces in the same order, in one
// fixed mode. The pieces come from a random stream of their own seeded by the date alone, so
// nothing else that draws random numbers (taps, blinks, effects) changes which pieces come. The
// day's best daily score is stored with its date; the player's own mode choice is kept.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/GameTypes.h"
#include "game/core/StoredKey.h"

namespace game {

class DailyChallenge : public engine::Behaviour<DailyChallenge> {
 public:
  static inline DailyChallenge* Instance = nullptr;
  // The daily match started, on its date (YYYY-MM-DD).
  static inline engine::Event<std::string> onDailyStarted{"DailyChallenge.onDailyStarted"};
  // The index of each piece the daily match's stream chose, in order.
  static inline engine::Event<int> onDailyPiece{"DailyChallenge.onDailyPiece"};
  // The mode every daily match plays.
  static constexpr int kMode = 7;
  // The date of the best daily score stored, and that score.
  static inline const StoredString dailyDateKey{"dailyDate"};
  static inline const StoredInt dailyBestScoreKey{"dailyBestScore"};

  void Awake() override;
  void OnDestroy() override;

  // The menu's entry: today's pieces, the daily mode, and the match starts.
  void Play();
  // Whether this scene's match is the daily one, and its date.
  bool playing() const { return !date_.empty(); }
  const std::string& date() const { return date_; }
  // The seed of a date's piece stream.
  static std::uint64_t SeedOf(const std::string& date);

 private:
  void GameStateChanged(GameState state);

  std::string date_;
  int playersMode_ = 0;
  engine::Subscription stateChanges_;
  engine::Subscription pieces_;
};

}  // namespace game

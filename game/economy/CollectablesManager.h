#pragma once
// The wallet of the match scene: coins and puzzle points, stored as they change.
#include "engine/core/Component.h"

namespace game {

class CollectablesManager : public engine::Behaviour<CollectablesManager> {
 public:
  static inline CollectablesManager* Instance = nullptr;
  static constexpr const char* coinsKey = "Coins";
  static constexpr const char* coinsCollectedKey = "CoinsCollected";
  static constexpr const char* puzzleKey = "PuzzleKey";

  int coins = 0;
  // Coins dropped by merges since this scene started; not stored.
  int coinsCurrent = 0;
  int puzzles = 0;
  // Every coin ever gained; spending never lowers it.
  int coinsCollected = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // A coin dropped by a merge has reached the wallet.
  void AddCoinsIAP(int coinsToAdd);
  // A puzzle reward of a merge has reached the wallet.
  void AddPuzzles(int puzzlesToAdd);

  int ReturnCoins() const { return coins; }
  int ReturnCoinsCollected() const { return coinsCollected; }
  int ReturnCurrentCoins() const { return coinsCurrent; }
  int ReturnPuzzles() const { return puzzles; }

 private:
  void LoadData();
  void SaveCoins();
  void SavePuzzle();
};

}  // namespace game

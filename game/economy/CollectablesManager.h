#pragma once
// The wallet of the match scene: coins, puzzle points and the three booster stocks, stored as
// they change, with the labels and booster pictures that show them.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/StoredKey.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class CollectablesManager : public engine::Behaviour<CollectablesManager> {
 public:
  static inline CollectablesManager* Instance = nullptr;
  // A new player starts with 200 coins, 300 puzzle points and one hammer.
  static inline const StoredInt coinsKey{"Coins", 200};
  static inline const StoredInt coinsCollectedKey{"CoinsCollected", 200};
  static inline const StoredInt puzzleKey{"PuzzleKey", 300};
  static inline const StoredInt shakesKey{"shakesKey", 0};
  static inline const StoredInt reviveKey{"reviveKey", 0};
  static inline const StoredInt hummerKey{"hummerKey", 1};

  engine::Text* shakesText = nullptr;
  engine::Text* revivesText = nullptr;
  engine::Text* hummersText = nullptr;
  engine::Image* shakeImage = nullptr;
  engine::Image* reviveImage = nullptr;
  engine::Image* hummerImage = nullptr;
  std::shared_ptr<engine::Sprite> shakeAvailable;
  std::shared_ptr<engine::Sprite> reviveAvailable;
  std::shared_ptr<engine::Sprite> shakeNotAvailable;
  std::shared_ptr<engine::Sprite> reviveNotAvailable;
  std::shared_ptr<engine::Sprite> hummerAvailable;
  std::shared_ptr<engine::Sprite> hummerNotAvailable;
  int shakes = 0;
  int revives = 0;
  int hummers = 0;
  std::vector<engine::Text*> coinsTxt;
  int coins = 0;
  // Coins dropped by merges since this scene started; not stored.
  int coinsCurrent = 0;
  // What the smooth counter last wrote to the coin labels.
  int displayCoins = 0;
  std::vector<engine::Text*> puzzleTxt;
  int puzzles = 0;
  // Every coin ever gained; spending never lowers it.
  int coinsCollected = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  // Booster stocks. Removing does not check the stock: the match core spends only what is there.
  void AddShakes(int shakesToAdd);
  void AddRevives(int revivesToAdd);
  void AddHummers(int hummersToAdd);
  void RemoveShakes();
  void RemoveRevives();
  void RemoveHummers();
  int ReturnShakes() const { return shakes; }
  int ReturnRevives() const { return revives; }
  int ReturnHummers() const { return hummers; }

  // Reward coins: the labels count up to the new balance.
  void AddCoins(int coinsToAdd);
  // A coin dropped by a merge has reached the wallet: the labels show it at once.
  void AddCoinsIAP(int coinsToAdd);
  // The caller checks the balance first.
  void RemoveCoins(int minuscoins);
  void UpdateCoinsTextSmooth(int targetCoins);
  int ReturnCoins() const { return coins; }
  int ReturnCoinsCollected() const { return coinsCollected; }
  int ReturnCurrentCoins() const { return coinsCurrent; }

  // A puzzle reward of a merge has reached the wallet.
  void AddPuzzles(int puzzlesToAdd);
  // A spend passes a negative amount.
  void RemovePuzzles(int minusPuzzles);
  int ReturnPuzzles() const { return puzzles; }

  void UpdateCoinsText();
  void UpdatePuzzleText();
  // Count labels and button pictures of the three boosters.
  void ChangeImages();
  // The three booster stocks, always together.
  void SaveData();

 private:
  void LoadData();
  void SaveCoins();
  void SavePuzzle();
  void WriteCoinLabels(int value);
  // Runs on real time so the count goes on during pauses and ads.
  engine::Routine UpdateCoinsCoroutine(int targetCoins);
};

}  // namespace game

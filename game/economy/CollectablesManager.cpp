/*
 * Keeps the running balances in memory and writes them to stored keys on each change. Start loads
 * the keys and draws the labels; afterwards the adding and removing methods change a field,
 * refresh what shows it and save. Saving writes the whole field, not the difference, so a change
 * made before Start has loaded would replace the stored balance. Coins come in two ways: AddCoins
 * counts the labels up over time, while AddCoinsIAP updates them at once and also feeds the match
 * total that CoinReward reads.
 */
#include "game/economy/CollectablesManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Counter.h"
#include "game/tasks/AchievementManager.h"

namespace game {

namespace {

// At zero the picture switches to the unavailable one and the label is hidden, so a count of 0 is
// written but not seen.
void ShowStock(int stock, engine::Text* label, engine::Image* image, const std::shared_ptr<engine::Sprite>& available,
               const std::shared_ptr<engine::Sprite>& notAvailable) {
  if (label) label->text = std::to_string(stock);
  bool inStock = stock > 0;
  if (image) image->sprite = inStock ? available : notAvailable;
  if (label) label->gameObject()->SetActive(inStock);
}

}  // namespace

void CollectablesManager::Awake() { engine::ClaimInstance(Instance, this); }

void CollectablesManager::Start() {
  LoadData();
  UpdateCoinsText();
  UpdatePuzzleText();
  ChangeImages();
  // The match total starts afresh with the scene; CoinReward bases the final bonus and the ad
  // offer on it.
  coinsCurrent = 0;
}

void CollectablesManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void CollectablesManager::VisitReferences(engine::ReferenceMap& map) {
  map(shakesText);
  map(revivesText);
  map(hummersText);
  map(shakeImage);
  map(reviveImage);
  map(hummerImage);
  map(coinsTxt);
  map(puzzleTxt);
}

void CollectablesManager::LoadData() {
  coins = coinsKey.Get();
  coinsCollected = coinsCollectedKey.Get();
  puzzles = puzzleKey.Get();
  shakes = shakesKey.Get();
  revives = reviveKey.Get();
  hummers = hummerKey.Get();
}

void CollectablesManager::AddShakes(int shakesToAdd) {
  shakes = AddSaturating(shakes, shakesToAdd);
  ChangeImages();
  SaveData();
}

void CollectablesManager::AddRevives(int revivesToAdd) {
  revives = AddSaturating(revives, revivesToAdd);
  ChangeImages();
  SaveData();
}

void CollectablesManager::AddHummers(int hummersToAdd) {
  hummers = AddSaturating(hummers, hummersToAdd);
  ChangeImages();
  SaveData();
}

// Using one up goes through the adding method with -1, so the picture and the stored stock follow.
void CollectablesManager::RemoveShakes() { AddShakes(-1); }

void CollectablesManager::RemoveRevives() { AddRevives(-1); }

void CollectablesManager::RemoveHummers() { AddHummers(-1); }

void CollectablesManager::AddCoins(int coinsToAdd) {
  // The count starts from the balance before the reward: with 200 coins and 50 added, the labels
  // run from 200 to 250.
  displayCoins = coins;
  coins = AddSaturating(coins, coinsToAdd);
  coinsCollected = AddSaturating(coinsCollected, coinsToAdd);
  UpdateCoinsTextSmooth(coins);
  // Stored at once, before the labels have begun to move, so leaving during the count loses no
  // coins.
  SaveCoins();
}

// Unlike AddCoins this raises coinsCurrent and the "coins" achievement. A match total of 400 then
// gives CoinReward a final bonus of 400 / 20 = 20.
void CollectablesManager::AddCoinsIAP(int coinsToAdd) {
  coins = AddSaturating(coins, coinsToAdd);
  coinsCurrent = AddSaturating(coinsCurrent, coinsToAdd);
  coinsCollected = AddSaturating(coinsCollected, coinsToAdd);
  if (AchievementManager::instance) AchievementManager::instance->PlusProgress("coins", coinsToAdd);
  UpdateCoinsText();
  SaveCoins();
}

void CollectablesManager::RemoveCoins(int minuscoins) {
  // coinsCollected is left as it is, since it counts gains and not the balance.
  coins = SubtractSaturating(coins, minuscoins);
  UpdateCoinsText();
  SaveCoins();
}

void CollectablesManager::UpdateCoinsTextSmooth(int targetCoins) { StartRoutine(UpdateCoinsCoroutine(targetCoins)); }

// Waits 0.7 seconds, then moves the labels in a straight line for half a second. From 200 to 250,
// after 0.25 seconds t is 0.5 and the labels read 225.
engine::Routine CollectablesManager::UpdateCoinsCoroutine(int targetCoins) {
  co_await engine::WaitRealtime(0.7);
  const int start = displayCoins;
  const float duration = 0.5f;
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += engine::Time::unscaledDeltaTime();
    // The last frame usually overshoots the duration; the clamp keeps the count from passing the
    // target.
    float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    // In double, which holds every int: the step stays between start and target.
    displayCoins = static_cast<int>(start + (static_cast<double>(targetCoins) - start) * t);
    WriteCoinLabels(displayCoins);
    co_await engine::NextFrame();
  }
  displayCoins = targetCoins;
  WriteCoinLabels(displayCoins);
}

void CollectablesManager::AddPuzzles(int puzzlesToAdd) {
  puzzles = AddSaturating(puzzles, puzzlesToAdd);
  UpdatePuzzleText();
  SavePuzzle();
}

// The amount is added, sign and all: -30 takes 300 points to 270, while a positive amount would
// raise them.
void CollectablesManager::RemovePuzzles(int minusPuzzles) { AddPuzzles(minusPuzzles); }

void CollectablesManager::UpdateCoinsText() { WriteCoinLabels(coins); }

void CollectablesManager::WriteCoinLabels(int value) {
  for (engine::Text* label : coinsTxt)
    if (label) label->text = std::to_string(value);
}

void CollectablesManager::UpdatePuzzleText() {
  for (engine::Text* label : puzzleTxt)
    if (label) label->text = std::to_string(puzzles);
}

void CollectablesManager::ChangeImages() {
  ShowStock(shakes, shakesText, shakeImage, shakeAvailable, shakeNotAvailable);
  ShowStock(revives, revivesText, reviveImage, reviveAvailable, reviveNotAvailable);
  ShowStock(hummers, hummersText, hummerImage, hummerAvailable, hummerNotAvailable);
}

void CollectablesManager::SaveData() {
  shakesKey.Set(shakes);
  reviveKey.Set(revives);
  hummerKey.Set(hummers);
}

void CollectablesManager::SaveCoins() {
  coinsKey.Set(coins);
  coinsCollectedKey.Set(coinsCollected);
}

void CollectablesManager::SavePuzzle() { puzzleKey.Set(puzzles); }

}  // namespace game

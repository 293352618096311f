#pragma once
// The match state of the game scene and the hub of its static events. Every match runs in a
// fresh scene, so the state only ever moves forward: Menu -> Game -> Gameover <-> Revive.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/GameTypes.h"

namespace game {

class Fruit;

class GameManager : public engine::Behaviour<GameManager> {
 public:
  static inline GameManager* instance = nullptr;

  static inline engine::Event<GameState> onGameStateChanged{"GameManager.onGameStateChanged"};
  static inline engine::Event<> onGameOver{"GameManager.onGameOver"};
  static inline engine::Event<> onShake{"GameManager.onShake"};
  static inline engine::Event<> onShakeOff{"GameManager.onShakeOff"};
  static inline engine::Event<> onRewardedShakeHummer{"GameManager.onRewardedShakeHummer"};
  static inline engine::Event<> onHummer{"GameManager.onHummer"};
  static inline engine::Event<> onHummerOff{"GameManager.onHummerOff"};
  static inline engine::Event<Fruit*, Fruit*> OnFruitPairFound{"GameManager.OnFruitPairFound"};

  GameState gameState = GameState::Menu;
  bool reviveOn = false;
  bool shakeOn = false;
  bool canShake = true;
  bool hummerOn = false;
  bool canHummer = true;
  bool rewardedReceived = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The play button.
  void SetGameState();
  // Game-over detection ends the match through this.
  void SetGameoverState();
  // A revive granted from outside the request flow (the web portal's rewarded break).
  void SetReviveStateOn();

  // Revive and booster requests: each is paid from the wallet's stock, or by a rewarded ad when
  // the stock is empty.
  void SetReviveState();
  void NoRevive() { reviveOn = false; }
  void SetShake();
  void SetRewardedShake();
  // The shake effect has finished.
  void SetShakeOff();
  void NoShake();
  void SetHummer();
  // A piece in play exists to be hammered.
  bool CheckForMergeableFruits() const;
  void SetRewardedHummer();
  // The hammer has struck, or its request was cancelled.
  void NoHummer();

  GameState GetGameState() const { return gameState; }
  bool IsGameState() const { return gameState == GameState::Game; }
  bool IsReviveState() const { return gameState == GameState::Revive; }

 private:
  // No check against the state in force: a repeated state is announced again.
  void SetGameState(GameState state);
  void SetGameover();
  void SetRevive();
  // Pairs up the equal pieces in play and hands each pair to the merge resolution.
  void ReviveLogic();
  void BackFromRevive();

  // Outcomes of a rewarded ad; they act only on this manager's own pending requests.
  void RewardedAdCallback();
  void RewardedNotAvailable();
  void RewardedAvailable();
  void RewardNotReceived();
  void RewardAdClosed();
  engine::Routine CloseWait();

  std::vector<engine::Subscription> adSubscriptions_;
};

}  // namespace game

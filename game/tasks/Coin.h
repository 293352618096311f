#pragma once
// Fixed task reports for controls and events of the scene: each operation tells the task store
// that the thing it names happened once (a report of 1, so a task it feeds reaches 1 at most).
// Reports go to the scene's live store, and are skipped while there is none.
#include "engine/core/Component.h"

namespace game {

class Coin : public engine::Behaviour<Coin> {
 public:
  void PlayAny();
  void PlayCroco();
  void PlayMuscle();
  void Points();
  void PointsCroco();
  void PointsMuscle();
  void GetOranges();
  void UseMix();
  void UseRevive();
  void UnlockArea();
  void CompleteAchievement();
  void GetCroco();
  void GetMuscle();
  void DoubleCrocs();
  void DoubleMuscles();
  // Open tasks with the id "Coin" start again from 0.
  void ResetCoin();

 private:
  void Report(const char* taskId);
};

}  // namespace game

#pragma once
// The end of the task period: the coming local midnight, kept across runs. While it runs the
// timer checks once a game second; when the moment has passed it announces it once, however many
// days went by, and sets the next midnight.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/services/LocalClock.h"
#include "game/core/StoredKey.h"

namespace engine {
class Text;
}

namespace game {

class WeeklyTimer : public engine::Behaviour<WeeklyTimer> {
 public:
  static inline WeeklyTimer* Instance = nullptr;
  static inline engine::Event<> OnTimerComplete{"WeeklyTimer.OnTimerComplete"};
  // The target as a decimal tick count of local time.
  static inline const StoredString TargetTimeKey{"WeeklyTargetTime"};

  bool autoStart = true;
  // 0 while there is no target.
  engine::LocalTicks targetTime = 0;
  engine::LocalTicks lastCheckTime = 0;
  bool isTimerRunning = false;
  engine::RoutineHandle timerCoroutine;
  engine::Text* timerText = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void StartTimer();
  void StopTimer();
  // Ticks left until the target; a target passed or a day or more away (the clock was set back)
  // is moved to the coming midnight first, without announcing anything.
  engine::LocalTicks GetRemainingTime();
  // "2H 45M", "1M 30S", "1D 0H", or "00:00:00" when nothing is left.
  std::string GetFormattedTime();

 private:
  static engine::LocalTicks Now();
  void LoadTimerData();
  void CalculateNextMidnightTarget();
  void SaveTimerData();
  void TimerCompleted();
  void UpdateDisplay();
  engine::Routine TimerCoroutine();
};

}  // namespace game

#pragma once
// Runs an AnimatorController on its object: triggers move it between states, the current state's
// clip drives its tracks and calls its events. Animators step in LateUpdate on game time, after
// the game's Update and the tweens, so a trigger set in Update takes effect in the same frame
// and a stopped clock holds every animation. There is one layer (layer 0).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class Animator : public Behaviour<Animator> {
 public:
  float speed = 1;

  // The id of a parameter or state name (stable across runs).
  static int StringToHash(std::string_view name);

  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  // Starts over in the controller's first state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  // The controller's parameters; none without a controller.
  const std::vector<AnimatorParameter>& parameters() const;

  // A trigger stays set until a transition uses it or it is reset. Unknown names warn.
  void SetTrigger(std::string_view name);
  void SetTrigger(int nameHash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int nameHash);

  // Jumps to a state, `normalizedTime` cycles into its clip (1.5: halfway through the second
  // loop). Layer -1 means the default layer.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);

  // Empty without a controller.
  const std::string& currentStateName() const;
  // Cycles of the current state's clip played since it was entered (past 1 once a clip that
  // does not loop has ended).
  float normalizedTime() const;

  // An enabled animator starts in the first state, triggers cleared.
  void OnEnable() override;
  void LateUpdate() override;

 private:
  // The first state from its start, triggers cleared.
  void Restart();
  const AnimatorState* state() const;
  float LengthOf(int state) const;
  void Enter(int state, float seconds);
  void SetTriggerAt(int nameHash, bool set, std::string_view name);
  bool TakeTransition(float fromNormalized, float toNormalized);
  // False when a receiver jumped elsewhere, so the rest of this step no longer applies.
  bool FireEvents(float from, float to);
  void Dispatch(const std::string& function);
  void Sample();
  GameObject* Resolve(const std::string& path) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<bool> triggers_;  // by parameter index
  int state_ = -1;
  float time_ = 0;            // seconds in the current state, counted on past the clip's end
  bool eventsAtStart_ = false;  // events at the entry time are still due
  unsigned jumps_ = 0;          // counts state entries, so events can tell a receiver moved us
};

}  // namespace engine

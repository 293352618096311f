#pragma once
// The state machine an Animator runs: trigger parameters, states that each play a clip, and
// transitions between them. Assets build one in code and share it between animators.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  int nameHash = 0;  // Animator::StringToHash(name)
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: the state holds still
  float speed = 1;
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  void AddTrigger(std::string name);
  // The first state added is where animators start.
  void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
  // A transition fires when its trigger is set (if it names one) and the state has reached
  // `exitTime` in normalised time (if it has one); it needs at least one of the two. An empty
  // `from` means any state; any-state transitions are checked first. Refused with an error when
  // it names an unknown state or trigger, or could never fire.
  bool AddTransition(std::string_view from, std::string_view to, std::string_view trigger,
                     std::optional<float> exitTime = std::nullopt);

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  // Index of the state with this name, or -1.
  int FindState(std::string_view name) const;
  // Index of the parameter with this name hash, or -1.
  int FindParameter(int nameHash) const;

  // A transition by index: `from` -1 for any state, `trigger` -1 for none.
  struct Link {
    int from;
    int to;
    int trigger;
    std::optional<float> exitTime;
  };
  const std::vector<Link>& links() const { return links_; }

 private:
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<Link> links_;
};

}  // namespace engine

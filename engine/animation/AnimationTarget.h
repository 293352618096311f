#pragma once
// Mixed into a component that animation clips may reach by name: methods for animation events,
// setters for tracks on values that are not transform or material values (a canvas group's
// alpha, an image's colour). Expose them in the constructor:
//   class HummerScript : public Behaviour<HummerScript>, public AnimationTarget {
//     HummerScript() { ExposeAnimationEvent("OnAnimationEnd", &HummerScript::OnAnimationEnd); }
// The bindings hold member pointers, not `this`, so an object copy works unchanged.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class AnimationTarget {
 public:
  virtual ~AnimationTarget() = default;

  // Each is false when this component exposes nothing under that name.
  bool InvokeAnimationEvent(std::string_view method);
  bool SetAnimatedFloat(std::string_view property, float value);
  bool SetAnimatedColor(std::string_view property, Color value);

 protected:
  template <class C, class F>
  void ExposeAnimationEvent(std::string name, F C::*method) {
    events_.push_back({std::move(name), [method](AnimationTarget& self) { (static_cast<C&>(self).*method)(); }});
  }
  template <class C, class F>
  void ExposeAnimatedFloat(std::string name, F C::*setter) {
    floats_.push_back({std::move(name), [setter](AnimationTarget& self, float v) { (static_cast<C&>(self).*setter)(v); }});
  }
  template <class C, class F>
  void ExposeAnimatedColor(std::string name, F C::*setter) {
    colors_.push_back({std::move(name), [setter](AnimationTarget& self, Color v) { (static_cast<C&>(self).*setter)(v); }});
  }

 private:
  template <class... Args>
  struct Binding {
    std::string name;
    std::function<void(AnimationTarget&, Args...)> call;
  };
  template <class... Args>
  bool Call(std::vector<Binding<Args...>>& bindings, std::string_view name, Args... args);

  std::vector<Binding<>> events_;
  std::vector<Binding<float>> floats_;
  std::vector<Binding<Color>> colors_;
};

}  // namespace engine

#pragma once
// The public operations that controls of a scene (and scenario scripts) call by name, such as
// "GameManager.SetGameState". Each goes to the live instance of its class at the moment it is
// invoked; string arguments are converted to the operation's parameter types.
#include <charconv>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace game {

class ActionRegistry {
 public:
  // Returns an empty string when it ran, else why it did not. With `run` false it only checks
  // the arguments.
  using Handler = std::function<std::string(const std::vector<std::string>& args, bool run)>;

  void Register(std::string name, Handler handler);
  // False with the reason in `error` for an unknown name, wrong arguments or a missing instance.
  bool Invoke(std::string_view name, const std::vector<std::string>& args, std::string& error) const;
  // Why `args` do not fit the action (its name, their count and types), without running it;
  // empty when they do.
  std::string Check(std::string_view name, const std::vector<std::string>& args) const;
  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;

  // Binds `Class.Method` to a method of the class's live instance.
  template <class T, class... A>
  void Bind(std::string name, T* const& instance, void (T::*method)(A...));

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

// The game's actions, registered once.
const ActionRegistry& Actions();

namespace detail {
bool ParseActionArg(const std::string& word, int& out);
bool ParseActionArg(const std::string& word, float& out);
bool ParseActionArg(const std::string& word, bool& out);
bool ParseActionArg(const std::string& word, std::string& out);
const char* ActionArgName(int*);
const char* ActionArgName(float*);
const char* ActionArgName(bool*);
const char* ActionArgName(std::string*);
}  // namespace detail

template <class T, class... A>
void ActionRegistry::Bind(std::string name, T* const& instance, void (T::*method)(A...)) {
  std::string label = name;
  Register(std::move(name), [&instance, method, label](const std::vector<std::string>& args, bool run) -> std::string {
    if (args.size() != sizeof...(A))
      return label + " takes " + std::to_string(sizeof...(A)) + " argument(s), not " + std::to_string(args.size());
    std::tuple<std::decay_t<A>...> values;
    std::string error;
    size_t i = 0;
    std::apply(
        [&](auto&... v) {
          ((error.empty() && !detail::ParseActionArg(args[i], v)
                ? void(error = label + ": argument " + std::to_string(i + 1) + " '" + args[i] + "' is not " +
                               detail::ActionArgName(&v))
                : void(),
            ++i),
           ...);
        },
        values);
    if (!error.empty() || !run) return error;
    if (!instance) return label + ": there is no live instance in the scene";
    std::apply([&](auto&... v) { (instance->*method)(v...); }, values);
    return {};
  });
}

}  // namespace game

#pragma once
// Scenario scripts: one command a line, `#` starts a comment. The whole script is checked
// before anything runs; a bad line is reported with its number. New commands register with
// their arguments' types and ranges, so the game's own commands sit beside the input ones.
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace app {

enum class ArgType { Int, Float, Word, Rest };

// One argument of a command. Numbers are finite and lie in [min, max]; a word may have a check
// of its own.
struct Arg {
  // Why the word is refused; empty when it is fine.
  using Check = std::function<std::string(const std::string& word)>;

  ArgType type = ArgType::Word;
  double min = -std::numeric_limits<double>::max();
  double max = std::numeric_limits<double>::max();
  Check check;

  static Arg Int(int min, int max) { return {ArgType::Int, double(min), double(max), {}}; }
  static Arg Float(double min, double max) { return {ArgType::Float, min, max, {}}; }
  static Arg Float() { return Float(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()); }
  static Arg Word(Check check = {}) { return {ArgType::Word, 0, 0, std::move(check)}; }
  // A word that must be one of `choices`.
  static Arg OneOf(std::vector<std::string> choices);
  // Every remaining word (zero or more); only last.
  static Arg Rest() { return {ArgType::Rest, 0, 0, {}}; }
};

struct ScriptLine {
  int number = 0;
  std::string command;
  std::vector<std::string> args;
};

// What a command may do to the running game.
class ScenarioContext {
 public:
  virtual ~ScenarioContext() = default;
  virtual void RunFrames(int count) = 0;
  // Runs frames until `seconds` of game time have passed (or a safety cap of real frames).
  virtual void RunGameSeconds(double seconds) = 0;
  virtual void Quit() = 0;
  // The run is over: quit, failed, or the window was closed.
  virtual bool stopped() const = 0;
  // A scripted expectation failed: the run stops with exit code 3.
  virtual void Fail(const std::string& message) = 0;
};

class ScenarioCommands {
 public:
  using Action = std::function<void(ScenarioContext&, const std::vector<std::string>&)>;

  struct Command {
    std::vector<Arg> args;
    std::string usage;
    Action run;
    // Checks the arguments together once each has passed its own; why they are refused, or
    // empty.
    std::function<std::string(const std::vector<std::string>& args)> check = {};
  };

  void Register(const std::string& name, Command command);
  const Command* Find(const std::string& name) const;

  // Parses and checks a whole script; on error returns false with "line N: reason" in `error`.
  bool Parse(const std::string& text, std::vector<ScriptLine>& lines, std::string& error) const;

 private:
  std::map<std::string, Command> commands_;
};

// The most frames one command runs: what RunFrames counts in.
inline constexpr int kMostFrames = std::numeric_limits<int>::max();

// For arguments the script check has passed.
int ParseInt(const std::string& word);
float ParseFloat(const std::string& word);

}  // namespace app

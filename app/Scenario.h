#pragma once
// Scenario scripts: one command a line, `#` starts a comment. The whole script is checked
// before anything runs; a bad line is reported with its number. New commands register with
// their argument types, so the game's own commands sit beside the input ones.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace app {

enum class ArgType { Int, Float, Word, Rest };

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
    std::vector<ArgType> args;  // a trailing Rest takes every remaining word (zero or more)
    std::string usage;
    Action run;
  };

  void Register(const std::string& name, Command command);
  const Command* Find(const std::string& name) const;

  // Parses and checks a whole script; on error returns false with "LINE: reason" in `error`.
  bool Parse(const std::string& text, std::vector<ScriptLine>& lines, std::string& error) const;

 private:
  std::map<std::string, Command> commands_;
};

int ParseInt(const std::string& word);
float ParseFloat(const std::string& word);

}  // namespace app

#include "app/Scenario.h"

#include <fmt/format.h>

#include <charconv>
#include <sstream>

namespace app {

namespace {
bool IsInt(const std::string& w) {
  int v = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  return ec == std::errc() && p == w.data() + w.size();
}
bool IsFloat(const std::string& w) {
  float v = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  return ec == std::errc() && p == w.data() + w.size();
}
const char* TypeName(ArgType t) {
  switch (t) {
    case ArgType::Int: return "an integer";
    case ArgType::Float: return "a number";
    case ArgType::Word: return "a word";
    case ArgType::Rest: return "words";
  }
  return "";
}
}  // namespace

int ParseInt(const std::string& word) {
  int v = 0;
  std::from_chars(word.data(), word.data() + word.size(), v);
  return v;
}

float ParseFloat(const std::string& word) {
  float v = 0;
  std::from_chars(word.data(), word.data() + word.size(), v);
  return v;
}

void ScenarioCommands::Register(const std::string& name, Command command) { commands_[name] = std::move(command); }

const ScenarioCommands::Command* ScenarioCommands::Find(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

bool ScenarioCommands::Parse(const std::string& text, std::vector<ScriptLine>& lines, std::string& error) const {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    ScriptLine line{number, {}, {}};
    if (!(words >> line.command)) continue;
    for (std::string w; words >> w;) line.args.push_back(w);

    const Command* cmd = Find(line.command);
    if (!cmd) {
      error = fmt::format("line {}: unknown command '{}'", number, line.command);
      return false;
    }
    bool rest = !cmd->args.empty() && cmd->args.back() == ArgType::Rest;
    size_t fixed = rest ? cmd->args.size() - 1 : cmd->args.size();
    if (line.args.size() < fixed || (!rest && line.args.size() > fixed)) {
      error = fmt::format("line {}: '{}' takes {}: usage: {}", number, line.command,
                          rest ? fmt::format("at least {} arguments", fixed) : fmt::format("{} arguments", fixed),
                          cmd->usage);
      return false;
    }
    for (size_t i = 0; i < fixed; ++i) {
      ArgType t = cmd->args[i];
      const std::string& w = line.args[i];
      bool ok = t == ArgType::Int ? IsInt(w) : t == ArgType::Float ? IsFloat(w) : true;
      if (!ok) {
        error = fmt::format("line {}: argument {} of '{}' must be {}, not '{}': usage: {}", number, i + 1,
                            line.command, TypeName(t), w, cmd->usage);
        return false;
      }
    }
    lines.push_back(std::move(line));
  }
  return true;
}

}  // namespace app

/*
 * Turns the text of a script into checked command lines. Parse splits a line into a command and
 * its words, finds the command among those registered, passes its typed words through Refusal and
 * then hands all the words to the command's own check, if it has one. Commands must be registered
 * before Parse runs. ParseInt and ParseFloat report no failure, so they belong after that check.
 */
#include "app/Scenario.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/NumberText.h"

namespace app {

namespace {
template <class T>
bool ParseWhole(const std::string& w, T& v) {
  // from_chars stops at the first character that does not fit, so the end is compared too: '12x'
  // reads as 12 but is refused.
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  return ec == std::errc() && p == w.data() + w.size();
}

bool Unbounded(const Arg& arg) {
  return arg.min == -std::numeric_limits<double>::max() && arg.max == std::numeric_limits<double>::max();
}

// Why the word does not fit the argument; empty when it does.
std::string Refusal(const Arg& arg, const std::string& w) {
  std::string range = Unbounded(arg) ? "" : fmt::format(" from {} to {}", arg.min, arg.max);
  switch (arg.type) {
    case ArgType::Int: {
      int v = 0;
      if (!ParseWhole(w, v) || v < arg.min || v > arg.max) return fmt::format("must be a whole number{}, not '{}'", range, w);
      return {};
    }
    case ArgType::Float: {
      float v = 0;
      // A NaN is neither below min nor above max, so the range test alone would let it through;
      // isfinite stops it.
      if (!engine::ParseWholeFloat(w, v) || !std::isfinite(v) || v < arg.min || v > arg.max)
        return fmt::format("must be a finite number{}, not '{}'", range, w);
      return {};
    }
    case ArgType::Word: return arg.check ? arg.check(w) : std::string();
    case ArgType::Rest: return {};
  }
  return {};
}
}  // namespace

Arg Arg::OneOf(std::vector<std::string> choices) {
  // The check can be called after this function has returned, so the lambda owns its choices.
  return Word([choices = std::move(choices)](const std::string& w) -> std::string {
    for (const std::string& c : choices)
      if (w == c) return {};
    return fmt::format("must be one of {}, not '{}'", fmt::join(choices, ", "), w);
  });
}

int ParseInt(const std::string& word) {
  int v = 0;
  ParseWhole(word, v);
  return v;
}

float ParseFloat(const std::string& word) {
  float v = 0;
  engine::ParseWholeFloat(word, v);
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
    // Blank and comment-only lines are skipped but still counted, so reported numbers match the
    // script.
    if (!(words >> line.command)) continue;
    for (std::string w; words >> w;) line.args.push_back(w);

    const Command* cmd = Find(line.command);
    if (!cmd) {
      error = fmt::format("line {}: unknown command '{}'", number, line.command);
      return false;
    }
    // With args {Int, Rest}, fixed is 1 and one word or more fits; with {Int, Int} it is 2 and
    // exactly two do.
    bool rest = !cmd->args.empty() && cmd->args.back().type == ArgType::Rest;
    size_t fixed = rest ? cmd->args.size() - 1 : cmd->args.size();
    if (line.args.size() < fixed || (!rest && line.args.size() > fixed)) {
      error = fmt::format("line {}: '{}' takes {}: usage: {}", number, line.command,
                          rest ? fmt::format("at least {} arguments", fixed) : fmt::format("{} arguments", fixed),
                          cmd->usage);
      return false;
    }
    for (size_t i = 0; i < fixed; ++i) {
      if (std::string why = Refusal(cmd->args[i], line.args[i]); !why.empty()) {
        error = fmt::format("line {}: argument {} of '{}' {}: usage: {}", number, i + 1, line.command, why, cmd->usage);
        return false;
      }
    }
    if (cmd->check) {
      if (std::string why = cmd->check(line.args); !why.empty()) {
        error = fmt::format("line {}: '{}': {}: usage: {}", number, line.command, why, cmd->usage);
        return false;
      }
    }
    // Lines are appended as they pass, so after an error `lines` still holds those before the bad
    // one and must not be run.
    lines.push_back(std::move(line));
  }
  return true;
}

}  // namespace app

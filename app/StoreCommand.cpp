#include "app/StoreCommand.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"

namespace app {

namespace {

using engine::PrefsType;

// The keys the game stores, with the type it reads them as: a value of another type reads as the
// default and is replaced at the next start. Composed keys are matched by their fixed part: a
// mode's keys end in its index, a task's begin with its title.
struct KnownKey {
  enum class Form { Whole, ThenIndex, AfterTitle };
  std::string_view text;
  Form form;
  PrefsType type;
};

constexpr KnownKey kKnownKeys[] = {
    {"Coins", KnownKey::Form::Whole, PrefsType::Int},
    {"CoinsCollected", KnownKey::Form::Whole, PrefsType::Int},
    {"PuzzleKey", KnownKey::Form::Whole, PrefsType::Int},
    {"shakesKey", KnownKey::Form::Whole, PrefsType::Int},
    {"reviveKey", KnownKey::Form::Whole, PrefsType::Int},
    {"hummerKey", KnownKey::Form::Whole, PrefsType::Int},
    {"bestScoreKey", KnownKey::Form::Whole, PrefsType::Int},
    {"newBestScoreKey", KnownKey::Form::Whole, PrefsType::Int},
    {"Modes", KnownKey::Form::Whole, PrefsType::Int},
    {"is3dKey", KnownKey::Form::Whole, PrefsType::Int},
    {"isCustomKey", KnownKey::Form::Whole, PrefsType::Int},
    {"JapanOn", KnownKey::Form::Whole, PrefsType::Int},
    {"PlayFirst", KnownKey::Form::Whole, PrefsType::Int},
    {"FirstPlay", KnownKey::Form::Whole, PrefsType::Int},
    {"Tovlet", KnownKey::Form::Whole, PrefsType::Int},
    {"MusicOn", KnownKey::Form::Whole, PrefsType::Int},
    {"SoundOn", KnownKey::Form::Whole, PrefsType::Int},
    {"HapticOn", KnownKey::Form::Whole, PrefsType::Int},
    {"WeeklyTargetTime", KnownKey::Form::Whole, PrefsType::String},
    {"ModesOnn", KnownKey::Form::ThenIndex, PrefsType::Int},
    {"ModesPassed", KnownKey::Form::ThenIndex, PrefsType::Int},
    {"ModesBoss", KnownKey::Form::ThenIndex, PrefsType::Int},
    {"_progress", KnownKey::Form::AfterTitle, PrefsType::Int},
    {"_completed", KnownKey::Form::AfterTitle, PrefsType::Int},
    {"_isCollected", KnownKey::Form::AfterTitle, PrefsType::Int},
};

bool Matches(const KnownKey& known, std::string_view key) {
  switch (known.form) {
    case KnownKey::Form::Whole: return key == known.text;
    case KnownKey::Form::ThenIndex: {
      if (!key.starts_with(known.text) || key.size() == known.text.size()) return false;
      const std::string_view index = key.substr(known.text.size());
      return index.find_first_not_of("0123456789") == std::string_view::npos;
    }
    case KnownKey::Form::AfterTitle: return key.size() > known.text.size() && key.ends_with(known.text);
  }
  return false;
}

std::optional<PrefsType> KnownType(std::string_view key) {
  for (const KnownKey& known : kKnownKeys)
    if (Matches(known, key)) return known.type;
  return std::nullopt;
}

std::optional<PrefsType> ParseType(const std::string& text) {
  for (PrefsType type : {PrefsType::Int, PrefsType::Float, PrefsType::String})
    if (text == engine::ToString(type)) return type;
  return std::nullopt;
}

nlohmann::json ToJson(const engine::PrefsValue& v) {
  return std::visit([](auto& x) { return nlohmann::json(x); }, v);
}

template <class T>
std::errc ParseNumber(const std::string& text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec == std::errc() && p != text.data() + text.size()) return std::errc::invalid_argument;
  return ec;
}

// The value of `prefs set` as its type says, or the reason it is refused.
std::optional<engine::PrefsValue> ParseValue(const StoreCommandOptions& o, PrefsType type, std::string& error) {
  switch (type) {
    case PrefsType::Int: {
      int v = 0;
      const std::errc ec = ParseNumber(o.value, v);
      if (ec == std::errc()) return v;
      error = ec == std::errc::result_out_of_range ? "'" + o.value + "' is beyond the range of an int"
                                                   : "'" + o.value + "' is not an integer";
      return std::nullopt;
    }
    case PrefsType::Float: {
      float v = 0;
      const std::errc ec = ParseNumber(o.value, v);
      if (ec == std::errc() && std::isfinite(v)) return v;
      error = ec == std::errc::result_out_of_range ? "'" + o.value + "' is beyond the range of a float"
                                                   : "'" + o.value + "' is not a finite number";
      return std::nullopt;
    }
    case PrefsType::String: return o.value;
  }
  return std::nullopt;
}

void Set(engine::PrefsStore& store, const std::string& key, const engine::PrefsValue& value) {
  if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
  else if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  else store.SetString(key, std::get<std::string>(value));
}

}  // namespace

int RunStoreCommand(const StoreCommandOptions& o) {
  const bool setting = o.action == "set";
  if (o.action != "dump" && o.key.empty()) {
    std::cerr << "mergedrop: prefs " << o.action << " needs a KEY\n";
    return 2;
  }
  // What `set` would write is checked before the file is opened, so a refused value touches nothing.
  std::optional<engine::PrefsValue> value;
  if (setting) {
    const std::optional<PrefsType> type = ParseType(o.type);
    if (!type) {
      std::cerr << "mergedrop: prefs set needs --type int|float|string\n";
      return 2;
    }
    if (const std::optional<PrefsType> known = KnownType(o.key); known && *known != *type) {
      std::cerr << "mergedrop: the game stores " << o.key << " as " << engine::ToString(*known) << ", not "
                << engine::ToString(*type) << "\n";
      return 2;
    }
    std::string error;
    value = ParseValue(o, *type, error);
    if (!value) {
      std::cerr << "mergedrop: " << error << "\n";
      return 2;
    }
  }

  engine::Log::SetConsoleEnabled(false);
  // Log lines are heard within a run; this one only hears what the store says.
  engine::Runtime run;
  engine::LogCapture problems;
  engine::PrefsStore store(o.path.empty() ? engine::PrefsStore::DefaultPath() : std::filesystem::path(o.path),
                           setting ? engine::PrefsAccess::ReadWrite : engine::PrefsAccess::ReadOnly);
  for (auto& line : problems.lines()) std::cerr << "mergedrop: " << line.text << "\n";
  if (store.status() == engine::PrefsStatus::Unopened) return 1;

  if (o.action == "dump") {
    nlohmann::json all = nlohmann::json::object();
    for (auto& e : store.Entries()) all[e.key] = ToJson(e.value);
    std::cout << all.dump(2) << "\n";
    return 0;
  }
  if (o.action == "get") {
    for (auto& e : store.Entries())
      if (e.key == o.key) {
        std::cout << ToJson(e.value).dump() << "\n";
        return 0;
      }
    std::cerr << "mergedrop: no key '" << o.key << "'\n";
    return 1;
  }
  Set(store, o.key, *value);
  if (!store.Save()) {
    std::cerr << "mergedrop: " << o.key << " was not written to " << store.path().string() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace app

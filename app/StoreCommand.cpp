#include "app/StoreCommand.h"

#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"

namespace app {

namespace {
nlohmann::json ToJson(const engine::PrefsValue& v) {
  return std::visit([](auto& x) { return nlohmann::json(x); }, v);
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}
}  // namespace

int RunStoreCommand(const StoreCommandOptions& o) {
  engine::Log::SetConsoleEnabled(false);
  // Log lines are heard within a run; this one only hears what the store says.
  engine::Runtime run;
  engine::LogCapture problems;
  engine::PrefsStore store(o.path.empty() ? engine::PrefsStore::DefaultPath() : std::filesystem::path(o.path));
  for (auto& line : problems.lines()) std::cerr << "mergedrop: " << line.text << "\n";

  if (o.action == "dump") {
    nlohmann::json all = nlohmann::json::object();
    for (auto& e : store.Entries()) all[e.key] = ToJson(e.value);
    std::cout << all.dump(2) << "\n";
    return 0;
  }
  if (o.key.empty()) {
    std::cerr << "mergedrop: prefs " << o.action << " needs a KEY\n";
    return 2;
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
  // set
  if (o.type.empty()) {
    std::cerr << "mergedrop: prefs set needs --type int|float|string\n";
    return 2;
  }
  if (o.type == "int") {
    int v = 0;
    if (!ParseNumber(o.value, v)) {
      std::cerr << "mergedrop: '" << o.value << "' is not an integer\n";
      return 2;
    }
    store.SetInt(o.key, v);
  } else if (o.type == "float") {
    float v = 0;
    if (!ParseNumber(o.value, v)) {
      std::cerr << "mergedrop: '" << o.value << "' is not a number\n";
      return 2;
    }
    store.SetFloat(o.key, v);
  } else {
    store.SetString(o.key, o.value);
  }
  if (!store.Save()) {
    std::cerr << "mergedrop: the store could not be written\n";
    return 1;
  }
  return 0;
}

}  // namespace app

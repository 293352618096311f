/*
 * Reads or changes the game's stored preferences from the command line. RunStoreCommand checks the
 * request first, using KnownType and ParseValue to refuse a value of the wrong type, then opens
 * the store and prints all of it, prints one value or writes one. Results go to standard output as
 * JSON and complaints to standard error. KnownType recognises a composed key by picking out its
 * likely parts, composing the key again through its owner and comparing the two.
 */
#include "app/StoreCommand.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "game/core/StoredKey.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ModesManager.h"
#include "game/economy/ScoreManager.h"
#include "game/legacy/BuildboxImporter.h"
#include "game/shell/MainMenu.h"
#include "game/shell/UIManager.h"
#include "game/sound/AudioOnOff.h"
#include "game/sound/SettingsManager.h"
#include "game/tasks/AchievementManager.h"
#include "game/tasks/WeeklyTimer.h"
#include "game/world/BaseManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/UnlockableObjectsManager.h"

namespace app {

namespace {

using engine::PrefsType;

// A key of one custom character ("Wobbin_" slot "_" position "_" what), as the builder composes it.
bool IsCustomEntryKey(const std::string& key) {
  const std::string prefix = "Wobbin_";
  if (key.rfind(prefix, 0) != 0) return false;
  const char* p = key.data() + prefix.size();
  const char* end = key.data() + key.size();
  int slot = 0, position = 0;
  // For a key that starts with 'Wobbin_3_1_', slot becomes 3 and position 1. The end is tested
  // before the '_' is read, since the key may stop right after the slot.
  auto first = std::from_chars(p, end, slot);
  if (first.ec != std::errc() || first.ptr == end || *first.ptr != '_') return false;
  auto second = std::from_chars(first.ptr + 1, end, position);
  if (second.ec != std::errc()) return false;
  using game::BuildYourOwnManager;
  // Comparing whole composed keys checks the ending as well, so the text after the position needs
  // no parsing here.
  return key == BuildYourOwnManager::WobbinUnlockedKey(slot, position).key ||
         key == BuildYourOwnManager::WobbinAdViewedKey(slot, position).key ||
         key == BuildYourOwnManager::WobbinSelectedKey(slot, position).key;
}

// The type the game reads a key as, for the keys it stores: a value of another type would read as
// the default and be replaced at the next start. Each key comes from the component that owns it;
// a composed key is known when its owner composes it so from its index or its task's name.
std::optional<PrefsType> KnownType(const std::string& key) {
  const std::string wholeKeys[] = {
      game::CollectablesManager::coinsKey.key,   game::CollectablesManager::coinsCollectedKey.key,
      game::CollectablesManager::puzzleKey.key,  game::CollectablesManager::shakesKey.key,
      game::CollectablesManager::reviveKey.key,  game::CollectablesManager::hummerKey.key,
      game::ScoreManager::bestScoreKey.key,      game::newBestScoreKey.key,
      game::ModesManager::modesKey,              game::ModesManager::is3dKey.key,
      game::ModesManager::isCustomKey.key,       game::japanOnKey.key,
      game::MainMenu::playFirstKey.key,          game::UIManager::firstPlayKey.key,
      game::UIManager::tovletKey.key,            game::AudioOnOff::soundOnKey.key,
      game::AudioOnOff::musicOnKey.key,          game::AudioOnOff::hapticOnKey.key,
      game::BuildYourOwnManager::eraseDataKey.key,      game::SettingsManager::sfxActiveKey.key,
      game::BuildYourOwnManager::tutCustomKey.key,
      game::BaseManager::buildFirstKey.key,      game::PrefabManager::lastPrefabIndexKey.key,
      game::PrefabManager::areasCompletedKey.key, game::PrefabManager::AreasRemainingKey(0).key,
      game::BuildboxImporter::firstTimeKey.key,
  };
  for (const std::string& whole : wholeKeys)
    if (key == whole) return PrefsType::Int;
  if (key == game::WeeklyTimer::TargetTimeKey.key) return PrefsType::String;
  if (key == game::SettingsManager::pushMagnitudeKey.key) return PrefsType::Float;

  // Index where the trailing digits begin: 3 for 'abc12', which gives mode 12. For a key of digits
  // alone the search returns npos, and adding 1 wraps it to 0.
  const size_t digits = key.find_last_not_of("0123456789") + 1;
  int mode = 0;
  const auto [end, ec] = std::from_chars(key.data() + digits, key.data() + key.size(), mode);
  // Fails for a key without trailing digits and for a number too large for an int, so mode is used
  // only when it was really read.
  if (digits < key.size() && ec == std::errc() && end == key.data() + key.size()) {
    for (auto modeKey : {&game::ModesManager::ModesOnnKey, &game::ModesManager::ModesPassedKey, &game::ModesManager::ModesBossKey})
      if (modeKey(mode).key == key) return PrefsType::Int;
    if (game::BuildYourOwnManager::SelectedWobbinIndexKey(mode).key == key) return PrefsType::Int;
  }
  if (IsCustomEntryKey(key)) return PrefsType::Int;
  // An area's keys follow its managerID: "...ObjectActive", "...Object3Unlocked", "...Object3RevealPercentage".
  using Area = game::UnlockableObjectsManager;
  // The last 'Object' is taken, so an id that contains the word itself is still split in the right
  // place.
  if (size_t object = key.rfind("Object"); object != std::string::npos) {
    const std::string id = key.substr(0, object);
    if (Area::ActiveKey(id).key == key) return PrefsType::Int;
    // 6 is the length of 'Object'. In '...Object12Unlocked' the digits between index and indexEnd
    // give i = 12; with no digits, or nothing after them, there is no indexed key to compare.
    const size_t index = object + 6, indexEnd = key.find_first_not_of("0123456789", index);
    int i = 0;
    if (indexEnd != std::string::npos && indexEnd > index &&
        std::from_chars(key.data() + index, key.data() + indexEnd, i).ec == std::errc()) {
      if (Area::UnlockedKey(id, i).key == key) return PrefsType::Int;
      if (Area::RevealPercentageKey(id, i).key == key) return PrefsType::Float;
    }
  }
  // Nothing marks where a title ends, so the prefixes of the key are tried as titles, from the
  // empty one up to all but its last character.
  for (size_t titleLength = 0; titleLength < key.size(); ++titleLength) {
    const std::string title = key.substr(0, titleLength);
    if (game::AchievementManager::ProgressKey(title).key == key || game::AchievementManager::CompletedKey(title).key == key ||
        game::AchievementManager::CollectedKey(title).key == key)
      return PrefsType::Int;
  }
  // An unknown key is no error: `set` then accepts whichever type it is given.
  return std::nullopt;
}

std::optional<PrefsType> ParseType(const std::string& text) {
  for (PrefsType type : {PrefsType::Int, PrefsType::Float, PrefsType::String})
    if (text == engine::ToString(type)) return type;
  return std::nullopt;
}

nlohmann::json ToJson(const engine::PrefsValue& v) {
  // The JSON value keeps the stored type. A float is widened to double, so 0.1f prints as
  // 0.10000000149011612.
  return std::visit([](auto& x) { return nlohmann::json(x); }, v);
}

template <class T>
std::errc ParseNumber(const std::string& text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Trailing text turns a success into invalid_argument: '12abc' is read as 12 and then refused.
  // An out-of-range result is passed on, so the caller can word the two cases differently.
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
      // from_chars accepts 'inf' and 'nan' without an error, hence the isfinite test; '1e99' comes
      // back as out of range instead.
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

// Returns 2 when the request itself is refused, 1 when the store cannot be opened, the key is
// absent or the write fails, and 0 on success.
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

  // Captured lines are printed below with this command's own prefix, so the log's console output
  // is switched off.
  engine::Log::SetConsoleEnabled(false);
  // Log lines are heard within a run; this one only hears what the store says.
  engine::Runtime run;
  // Must exist before the store is constructed, or what the store logs while opening would not be
  // captured.
  engine::LogCapture problems;
  engine::PrefsStore store(o.path.empty() ? engine::PrefsStore::DefaultPath() : std::filesystem::path(o.path),
                           setting ? engine::PrefsAccess::ReadWrite : engine::PrefsAccess::ReadOnly);
  for (auto& line : problems.lines()) std::cerr << "mergedrop: " << line.text << "\n";
  if (store.status() == engine::PrefsStatus::Unopened) return 1;

  if (o.action == "dump") {
    // Starts as an object so that an empty store prints {} and not null.
    nlohmann::json all = nlohmann::json::object();
    for (auto& e : store.Entries()) all[e.key] = ToJson(e.value);
    std::cout << all.dump(2) << "\n";
    return 0;
  }
  if (o.action == "get") {
    for (auto& e : store.Entries())
      if (e.key == o.key) {
        // A string is printed as JSON too, with its quotes, so the output shows whether a stored 5
        // is text or a number.
        std::cout << ToJson(e.value).dump() << "\n";
        return 0;
      }
    std::cerr << "mergedrop: no key '" << o.key << "'\n";
    return 1;
  }
  Set(store, o.key, *value);
  // Set alone does not count as success: the command reports 0 only once Save has succeeded.
  if (!store.Save()) {
    std::cerr << "mergedrop: " << o.key << " was not written to " << store.path().string() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace app

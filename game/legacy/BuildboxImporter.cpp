/*
 * Copies progress stored by the earlier edition into this game's keys on the first start. Start
 * sets a stored flag and then runs Import, which reads the settings and the scores, parses them
 * through the shared record functions, and writes stocks, best score, passed flags and boss flags
 * before one save. Nothing is written until the settings have parsed and their counts have been
 * checked.
 */
#include "game/legacy/BuildboxImporter.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Services.h"
#include "game/economy/ModesManager.h"
#include "game/legacy/BuildboxRecord.h"

namespace game {

namespace {

const std::vector<std::string>& SettingsMembers() {
  static const std::vector<std::string> members = [] {
    std::vector<std::string> m = {"shakes", "revives", "balls", "BH12"};
    for (const buildbox::ModeFlag& flag : buildbox::PassedFlags()) m.push_back(flag.member);
    for (int boss = 0; boss < buildbox::kBossCount; ++boss) m.push_back(buildbox::BossMember(boss));
    return m;
  }();
  return members;
}

}  // namespace

void BuildboxImporter::Start() {
  if (firstTimeKey.Get()) return;
  firstTimeKey.Set(true);
  Import();
}

void BuildboxImporter::Import() {
  engine::LegacyPrefsReader& prefs = engine::Runtime::Current().services().legacyPrefs();
  // A non-empty default matters when only scores are stored, since ReadSettings gives up on an
  // empty text.
  const std::string defaultSettings = R"({"shakes":0})";
  engine::LegacyPrefsRead settings = prefs.GetString(buildbox::kPrefsFile, buildbox::kSettingsKey, defaultSettings);
  engine::LegacyPrefsRead scores = prefs.GetString(buildbox::kPrefsFile, buildbox::kScoresKey, "");
  // Either entry being stored is enough to go on; a failed read does not count as an absent one.
  if (settings.ok() && !settings.stored && scores.ok() && !scores.stored) {
    // No earlier edition on this device: its defaults would only overwrite this game's progress.
    engine::Log::Warning("No Buildbox data found.");
    return;
  }
  if (settings.ok()) {
    engine::Log::Info("Retrieved Android JSON: {}", settings.value);
  } else {
    engine::Log::Error("Android pref retrieval failed: {}", settings.failure);
    settings.value = defaultSettings;
  }
  if (!scores.ok()) {
    engine::Log::Error("Android PTP_Scores retrieval failed: {}", scores.failure);
    // GlobalScore finds no marker in an empty text and gives 0.
    scores.value.clear();
  }
  std::optional<IntegerRecordRead> found = buildbox::ReadSettings(settings.value, SettingsMembers(), {"shakes", "revives"});
  if (!found) return;
  const IntegerRecordRead& record = *found;
  const int score = buildbox::GlobalScore(scores.value);

  buildbox::StoreStocksAndBest(record, score);
  // Flags are copied as they are: a mode counts as passed only while its key holds 1.
  engine::PrefsStore& store = engine::Prefs();
  // One flag may fill several keys: BR12 goes to modes 7 and 8.
  for (const buildbox::ModeFlag& flag : buildbox::PassedFlags())
    for (int mode : flag.modes) store.SetInt(ModesManager::ModesPassedKey(mode).key, record[flag.member]);
  // Boss indexes count from 0, so BRBoss1 lands on mode 7 and BRBoss9 on mode 15.
  for (int boss = 0; boss < buildbox::kBossCount; ++boss)
    store.SetInt(ModesManager::ModesBossKey(buildbox::kFirstBossMode + boss).key, record[buildbox::BossMember(boss)]);
  store.Save();
  engine::Log::Info("Imported: Shakes = {}, Revives = {}, Global Score = {}", record["shakes"], record["revives"], score);
}

}  // namespace game

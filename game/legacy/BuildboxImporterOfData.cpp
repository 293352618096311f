/*
 * Runs the earlier edition's import on each start and reports the result in a text and the log.
 * Start stores the mode, marks the one-time import as done and calls Import, which reads both
 * entries, parses them with the shared record functions, stores the stocks, the best score and the
 * passed flags, and saves. A failed read or an unusable record returns before anything is
 * imported.
 */
#include "game/legacy/BuildboxImporterOfData.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "game/economy/ModesManager.h"
#include "game/legacy/BuildboxImporter.h"
#include "game/legacy/BuildboxRecord.h"

namespace game {

namespace {

// Its record has no boss flags, and the last passed flag covers one mode only.
constexpr int kLastPassedMode = 14;

const std::vector<std::string>& SettingsMembers() {
  static const std::vector<std::string> members = [] {
    // The coins are used for the text and the log; StoreStocksAndBest takes only shakes and
    // revives from the record.
    std::vector<std::string> m = {"shakes", "revives", "coins", "balls"};
    for (const buildbox::ModeFlag& flag : buildbox::PassedFlags()) m.push_back(flag.member);
    return m;
  }();
  return members;
}

}  // namespace

void BuildboxImporterOfData::VisitReferences(engine::ReferenceMap& map) { map(infoText); }

void BuildboxImporterOfData::Start() {
  ModesManager::StoreMode(7);
  // The flag is shared with BuildboxImporter, whose Start returns at once when it finds it set.
  BuildboxImporter::firstTimeKey.Set(true);
  Import();
}

void BuildboxImporterOfData::Import() {
  engine::LegacyPrefsReader& prefs = engine::Runtime::Current().services().legacyPrefs();
  // With an empty default, absent settings end the import in ReadSettings with a warning, even if
  // scores are stored.
  const engine::LegacyPrefsRead settings = prefs.GetString(buildbox::kPrefsFile, buildbox::kSettingsKey, "");
  const engine::LegacyPrefsRead scores = prefs.GetString(buildbox::kPrefsFile, buildbox::kScoresKey, "");
  // This edition looks at the bridge itself: a failure ends the import as it stands.
  for (const engine::LegacyPrefsRead* read : {&settings, &scores}) {
    if (!read->ok()) {
      engine::Log::Error("{}", read->failure);
      return;
    }
  }
  // Coins are checked as a count too, so a negative number there rejects the whole record.
  std::optional<IntegerRecordRead> found = buildbox::ReadSettings(settings.value, SettingsMembers(), {"shakes", "revives", "coins"});
  if (!found) return;
  const IntegerRecordRead& record = *found;
  const int score = buildbox::GlobalScore(scores.value);

  buildbox::StoreStocksAndBest(record, score);
  engine::PrefsStore& store = engine::Prefs();
  // The limit matters for BRV12, which lists modes 14 and 15: only 14 is written.
  for (const buildbox::ModeFlag& flag : buildbox::PassedFlags())
    for (int mode : flag.modes)
      if (mode <= kLastPassedMode) store.SetInt(ModesManager::ModesPassedKey(mode).key, record[flag.member]);
  store.Save();
  if (infoText)
    infoText->text = fmt::format("Shakes: {}, Revives: {}, Coins: {}, Global Score: {}", record["shakes"], record["revives"],
                                 record["coins"], score);
  engine::Log::Info("Imported: Shakes = {}, Revives = {}, Coins = {}, Global Score = {}", record["shakes"], record["revives"],
                    record["coins"], score);
}

}  // namespace game

/*
 * Starts the application against a preferences file in the earlier edition's format and checks
 * which of this game's keys the import replaces. Most tests seed every imported key with a marker
 * value, write or leave out the file, load the loader scene for one frame and compare the whole
 * key set. A key that was skipped therefore looks different from one overwritten with a default.
 * What decides whether the import runs is BuildboxImporter::firstTimeKey in the preferences, which
 * is why tests that want another first start wipe them. The score parser is tested on bare
 * strings, and the diagnostic importer in a small scene of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/services/SharedPrefsXmlReader.h"
#include "engine/ui/Text.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ModesManager.h"
#include "game/economy/ScoreManager.h"
#include "game/legacy/BuildboxImporter.h"
#include "game/legacy/BuildboxImporterOfData.h"
#include "game/legacy/BuildboxRecord.h"
#include "tests/engine/ServicesTestSupport.h"
#include "tests/game/ShellFixture.h"

namespace game {
namespace {

// The earlier edition's preferences file as it stands on the device, holding these strings.
std::string PrefsXml(const std::string& settings, const std::string& scores = "") {
  // Works one character at a time, so the ampersand of an entity it has just written is not
  // escaped again. A quote becomes &quot; and <ptp_score_global> becomes &lt;ptp_score_global&gt;.
  auto escape = [](std::string text) {
    std::string out;
    for (char c : text) {
      if (c == '"') out += "&quot;";
      else if (c == '<') out += "&lt;";
      else if (c == '>') out += "&gt;";
      else if (c == '&') out += "&amp;";
      else out += c;
    }
    return out;
  };
  // Both entries are written even when their text is empty. Leaving out the second argument gives
  // an empty PTP_Scores, not a missing one; tests that need an entry to be absent spell out their
  // XML themselves.
  return "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n    <string name=\"SettingsJS\">" + escape(settings) +
         "</string>\n    <string name=\"PTP_Scores\">" + escape(scores) + "</string>\n</map>\n";
}

// Nothing exists at `path` until a test writes it, so StartApp alone stands for a device without
// the earlier edition. Preferences outlive UnloadAll, which lets one test play several starts in a
// row.
class LegacyImportTest : public ShellTest {
 protected:
  // One start of the application with the earlier edition's file at `path`.
  void StartApp() {
    // The reader has to be in place before the loader scene loads, because the import is over by
    // the end of the single frame that follows.
    runtime.services().SetLegacyPrefs(std::make_unique<engine::SharedPrefsXmlReader>(path));
    runtime.scenes().LoadScene(kLoaderSceneIndex);
    Frames(1);
  }
  void StartAppWith(const std::string& xml) {
    engine::WriteText(path, xml);
    StartApp();
  }
  // Every key the import writes, with what it holds.
  std::map<std::string, int> ImportedKeys() {
    // The fallback of -1 tells a key that is absent from one the import set to 0.
    std::map<std::string, int> keys;
    for (const StoredInt& key : {CollectablesManager::shakesKey, CollectablesManager::reviveKey, ScoreManager::bestScoreKey})
      keys[key.key] = runtime.prefs().GetInt(key.key, -1);
    // Nine modes with two keys each, plus the three above, make 21 keys.
    for (int mode = 7; mode <= 15; ++mode) {
      keys[ModesManager::ModesPassedKey(mode).key] = runtime.prefs().GetInt(ModesManager::ModesPassedKey(mode).key, -1);
      keys[ModesManager::ModesBossKey(mode).key] = runtime.prefs().GetInt(ModesManager::ModesBossKey(mode).key, -1);
    }
    return keys;
  }
  // What every imported key holds when they all hold `value`, with these exceptions.
  static std::map<std::string, int> AllKeys(int value, std::map<std::string, int> except = {}) {
    // The names are spelled out here while ImportedKeys takes them from the game's constants.
    // Renaming a stored key, which would orphan players' saved progress, thus fails these tests.
    std::map<std::string, int> keys = {{"shakesKey", value}, {"reviveKey", value}, {"bestScoreKey", value}};
    for (int mode = 7; mode <= 15; ++mode) {
      keys["ModesPassed" + std::to_string(mode)] = value;
      keys["ModesBoss" + std::to_string(mode)] = value;
    }
    // An exception replaces the common value under its name. A misspelled name would add a 22nd
    // key and fail the comparison.
    for (auto& [key, v] : except) keys[key] = v;
    return keys;
  }
  // Progress of this game that an import replaces.
  void StoreProgress(int value) {
    for (auto& [key, v] : AllKeys(value)) runtime.prefs().SetInt(key, v);
  }

  // Declared before `path`, which is built from it.
  engine::ScratchDir dir;
  std::filesystem::path path = dir / "Cocos2dxPrefsFile.xml";
};

TEST_F(LegacyImportTest, TheFirstStartCarriesTheEarlierProgressOverAndNoLaterStartImportsAgain) {
  StoreProgress(5);
  engine::LogCapture log;
  // Both score records hold a number in seventh place, 77 and 1234, so only a lookup by tag finds
  // the right one. The tag is in capitals here, which must not matter. Keys the settings don't
  // mention go from 5 to 0.
  StartAppWith(PrefsXml(R"({"shakes":3,"revives":2,"BR12":1,"BRBoss1":1,"balls":40,"coins":900})",
                        "<ptp_score_level>: 9 9 9 9 9 9 77;<PTP_SCORE_GLOBAL>: 0 0 0 0 0 0 1234 7;"));
  EXPECT_EQ(ImportedKeys(), AllKeys(0, {{"shakesKey", 3},
                                        {"reviveKey", 2},
                                        {"ModesPassed7", 1},
                                        {"ModesPassed8", 1},
                                        {"ModesBoss7", 1},
                                        {"bestScoreKey", 1234}}));
  EXPECT_TRUE(BuildboxImporter::firstTimeKey.Get());
  EXPECT_EQ(engine::CountLogLines(log, "Retrieved Android JSON: {\"shakes\":3"), 1);
  EXPECT_TRUE(log.Contains("Imported: Shakes = 3, Revives = 2, Global Score = 1234"));

  // Only the scenes go; the preferences stay, and firstTimeKey with them. The 8s would give way to
  // 0s and a 1 if the new file were imported.
  runtime.scenes().UnloadAll();
  log.Clear();
  StoreProgress(8);
  StartAppWith(PrefsXml(R"({"shakes":1})"));
  EXPECT_EQ(ImportedKeys(), AllKeys(8));
  EXPECT_EQ(engine::CountLogLines(log, "Retrieved"), 0);
}

TEST_F(LegacyImportTest, AFileThatCannotBeReadImportsTheDefaultsOnce) {
  // Expanded in full, &c; would be ten times ten times ten characters, 1000 in all.
  const std::string bomb = R"(<?xml version="1.0"?>
<!DOCTYPE map [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>
<map><string name="SettingsJS">&c;</string></map>)";
  struct Case {
    const char* name;
    std::string xml;
    const char* reason;
  };
  // Ninety characters end inside the name attribute of the first string, so no element is
  // complete. The huge file is well formed, but its padding alone equals the limit and the tags
  // take it past.
  const Case cases[] = {
      {"not xml", R"({"shakes":3})", "not valid XML"},
      {"cut short", PrefsXml(R"({"shakes":3})").substr(0, 90), "not valid XML"},
      {"huge", "<map><string name=\"SettingsJS\">" + std::string(engine::SharedPrefsXmlReader::kMaxFileBytes, ' ') + "</string></map>",
       "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runtime.scenes().UnloadAll();
    // Clears firstTimeKey as well, so each case is a first start again.
    runtime.prefs().DeleteAll();
    StoreProgress(5);
    engine::LogCapture log;
    StartAppWith(c.xml);
    // An unreadable file counts as an import of defaults and replaces the 5s with 0s, whereas a
    // missing file leaves them alone.
    EXPECT_EQ(ImportedKeys(), AllKeys(0));
    EXPECT_EQ(engine::CountLogLines(log, "Android pref retrieval failed: "), 1);
    EXPECT_EQ(engine::CountLogLines(log, c.reason), 2) << "both keys fail for the same reason";
    EXPECT_TRUE(log.Contains("Imported: Shakes = 0, Revives = 0, Global Score = 0"));
  }
  // A folder in the file's place is never opened.
  runtime.scenes().UnloadAll();
  runtime.prefs().DeleteAll();
  // The last case left a file at this path, and a folder cannot be created over it.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  engine::LogCapture log;
  StartApp();
  EXPECT_EQ(engine::CountLogLines(log, "Android pref retrieval failed: "), 1);
  // No progress was stored for this start, so the zeros were written by the import; untouched keys
  // would read -1.
  EXPECT_EQ(ImportedKeys(), AllKeys(0));
  std::filesystem::remove(path);

  // Entities of a document type are never expanded: the text is no JSON, and nothing is written.
  runtime.scenes().UnloadAll();
  runtime.prefs().DeleteAll();
  StoreProgress(5);
  log.Clear();
  StartAppWith(bomb);
  EXPECT_EQ(ImportedKeys(), AllKeys(5));
  EXPECT_EQ(engine::CountLogLines(log, "Failed to parse Buildbox JSON: "), 1);
}

TEST_F(LegacyImportTest, ADeviceWithoutTheEarlierEditionKeepsThisGamesProgress) {
  StoreProgress(5);
  engine::LogCapture log;
  StartApp();
  EXPECT_EQ(ImportedKeys(), AllKeys(5));
  EXPECT_TRUE(log.Contains("No Buildbox data found."));
  EXPECT_TRUE(BuildboxImporter::firstTimeKey.Get());

  // A file with only the scores still carries the best score over, with the default settings.
  runtime.scenes().UnloadAll();
  runtime.prefs().DeleteAll();
  StoreProgress(5);
  // There is no SettingsJS entry at all here, which means default settings. An entry that is
  // present but empty makes the import write nothing, as the next test shows. The record also
  // lacks its closing semicolon.
  StartAppWith("<map><string name=\"PTP_Scores\">&lt;ptp_score_global&gt;: 0 0 0 0 0 0 60</string></map>");
  EXPECT_EQ(ImportedKeys(), AllKeys(0, {{"bestScoreKey", 60}}));
}

TEST_F(LegacyImportTest, SettingsThatAreEmptyOrNoRecordWriteNothingAndAreNotRetried) {
  struct Case {
    const char* settings;
    const char* logged;
  };
  // One bad value rejects the whole record. 3000000000 is a whole number but exceeds 2147483647,
  // the largest 32-bit int, and a nested object is reported as {} without its contents.
  const Case cases[] = {
      {"", "No Buildbox data found."},
      {"{\"shakes\":3", "Failed to parse Buildbox JSON: "},
      {"[3, 2]", "Failed to parse Buildbox JSON: the text holds a JSON array, not an object"},
      {R"({"shakes":"3"})", "Failed to parse Buildbox JSON: \"shakes\" holds \"3\", not a whole number"},
      {R"({"shakes":2.5})", "not a whole number"},
      {R"({"revives":3000000000})", "not a whole number within an int"},
      {R"({"BR12":{"deep":[1]}})", "\"BR12\" holds {}"},
      {R"({"shakes":-4})", "Failed to parse Buildbox JSON: \"shakes\" holds -4, not a count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    runtime.scenes().UnloadAll();
    runtime.prefs().DeleteAll();
    StoreProgress(5);
    engine::LogCapture log;
    // The score record is valid in every case, so the untouched 5s also show that the best score
    // is not imported on its own when the settings fail.
    StartAppWith(PrefsXml(c.settings, "<ptp_score_global>: 0 0 0 0 0 0 50;"));
    EXPECT_EQ(ImportedKeys(), AllKeys(5));
    EXPECT_EQ(engine::CountLogLines(log, c.logged), 1);
    EXPECT_TRUE(BuildboxImporter::firstTimeKey.Get());

    runtime.scenes().UnloadAll();
    log.Clear();
    // This file would import cleanly, but the failed start has already set firstTimeKey.
    StartAppWith(PrefsXml(R"({"shakes":3})"));
    EXPECT_EQ(ImportedKeys(), AllKeys(5)) << "a failed import is not retried";
  }
}

TEST(LegacyScoresTest, TheGlobalBestScoreIsTheSeventhPieceOfItsRecord) {
  struct Case {
    const char* scores;
    int score;
  };
  // Pieces are split at runs of blanks, and a semicolon ends the record. In the third case a to f
  // are six pieces and 99 is the seventh; in the fourth the record closes after six, so the 99
  // behind it does not count. The tag needs its angle brackets. A seventh piece that is negative,
  // too large for an int or followed by letters gives 0.
  const Case cases[] = {
      {"<ptp_score_global>: 0 0 0 0 0 0 1234 7;", 1234},
      {"<PTP_Score_GLOBAL>:0 0 0 0 0 0 1234", 1234},
      {"<ptp_score_global>:   a  b c   d e f    99 ;  1 2 3", 99},
      {"<ptp_score_global>: a b c d e f; 99", 0},
      {"<ptp_score_global>: a b c d e f", 0},
      {"<ptp_score_global>: a b c d e f 9x", 0},
      {"<ptp_score_global>: a b c d e f +42\t", 42},
      {"<ptp_score_global>: a b c d e f -42", 0},
      {"<ptp_score_global>: a b c d e f 99999999999", 0},
      {"ptp_score_global: a b c d e f 5", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(buildbox::GlobalScore(c.scores), c.score) << c.scores;
}

TEST_F(LegacyImportTest, TheDiagnosticImportRunsAtEveryStartAndShowsWhatItImported) {
  // A scene with just the importer and a text to report into, so the loader's own import plays no
  // part.
  runtime.scenes().Register(7, "Diagnostic", [](engine::Scene& scene) {
    engine::GameObject* object = scene.CreateObject("BuildboxImporterOfData");
    object->AddComponent<BuildboxImporterOfData>()->infoText = scene.CreateObject("Info")->AddComponent<engine::Text>();
  });
  engine::WriteText(path, PrefsXml(R"({"shakes":3,"revives":2,"coins":40,"BRV12":1,"BRBoss1":1})",
                                   "<ptp_score_global>: 0 0 0 0 0 0 70;"));
  runtime.services().SetLegacyPrefs(std::make_unique<engine::SharedPrefsXmlReader>(path));
  // The second pass begins with firstTimeKey already set and still imports, unlike the loader's
  // import.
  for (int start = 0; start < 2; ++start) {
    StoreProgress(5);
    engine::LogCapture log;
    runtime.scenes().LoadScene(7);
    Frames(1);
    // This importer leaves the boss keys alone even though the record holds BRBoss1, and it skips
    // ModesPassed15, so those keep their 5s. The other passed keys are overwritten.
    EXPECT_EQ(ImportedKeys(), AllKeys(0, {{"shakesKey", 3}, {"reviveKey", 2}, {"bestScoreKey", 70}, {"ModesPassed14", 1},
                                          {"ModesPassed15", 5}, {"ModesBoss7", 5}, {"ModesBoss8", 5}, {"ModesBoss9", 5},
                                          {"ModesBoss10", 5}, {"ModesBoss11", 5}, {"ModesBoss12", 5}, {"ModesBoss13", 5},
                                          {"ModesBoss14", 5}, {"ModesBoss15", 5}}));
    EXPECT_EQ(runtime.prefs().GetInt(ModesManager::modesKey), 7);
    EXPECT_TRUE(BuildboxImporter::firstTimeKey.Get());
    EXPECT_EQ(Find("Info")->GetComponent<engine::Text>()->text, "Shakes: 3, Revives: 2, Coins: 40, Global Score: 70");
    EXPECT_TRUE(log.Contains("Imported: Shakes = 3, Revives = 2, Coins = 40, Global Score = 70"));
  }
}

}  // namespace
}  // namespace game

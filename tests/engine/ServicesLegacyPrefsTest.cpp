/*
 * Feeds hand-written Android shared-preferences XML to the reader and checks the value, the
 * failure text and the stored flag it returns. The fixture writes the XML to a file named after
 * the preferences, then opens a reader on it. The cases separate three outcomes: a stored string,
 * a missing one that quietly gives the default, and a store or value that gives the default
 * together with a reason.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/SharedPrefsXmlReader.h"
#include "ServicesTestSupport.h"

namespace engine {
namespace {

const std::string kFile = "Cocos2dxPrefsFile";

class LegacyPrefsTest : public testing::Test {
 protected:
  SharedPrefsXmlReader Reader(const std::string& xml) {
    // Every call overwrites the same file, so a reader must be made after the text it is meant to
    // see.
    WriteText(path, xml);
    return SharedPrefsXmlReader(path);
  }

  Runtime runtime;  // hears the reader's log lines
  ScratchDir dir;
  // Members are built in order of declaration, so dir has to stay above path. The file name
  // without its extension must equal the name later passed to GetString.
  std::filesystem::path path = dir / (kFile + ".xml");
};

TEST_F(LegacyPrefsTest, ReadsTheStringsOfTheEarlierEditionsFile) {
  auto reader = Reader(R"(<?xml version='1.0' encoding='utf-8' standalone='yes' ?>
<map>
    <string name="SettingsJS">{&quot;shakes&quot;:3,&quot;revives&quot;:2}</string>
    <string name="PTP_Scores">&lt;ptp_score_global&gt;: 0 0 0 0 0 0 1234 7;</string>
    <int name="SettingsJSCount" value="5" />
    <boolean name="music" value="true" />
    <string name="blank">  </string>
    <string name="empty"></string>
    <string name="cdata"><![CDATA[a<b]]></string>
    <string name="twice">old</string>
    <string name="twice">new</string>
    <null name="nothing" />
</map>
)");
  struct Case {
    std::string key, value;
    bool ok;
  };
  // Whitespace and empty strings are real values and must come back as they are. For a name that
  // appears twice the last entry wins, and a null entry reads like an absent one.
  const Case cases[] = {
      {"SettingsJS", R"({"shakes":3,"revives":2})", true},
      {"PTP_Scores", "<ptp_score_global>: 0 0 0 0 0 0 1234 7;", true},
      {"blank", "  ", true},
      {"empty", "", true},
      {"cdata", "a<b", true},
      {"twice", "new", true},
      {"nothing", "default", true},
      {"absent", "default", true},
      // Android's getString throws on a value of another type.
      {"SettingsJSCount", "default", false},
      {"music", "default", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const LegacyPrefsRead read = reader.GetString(kFile, c.key, "default");
    EXPECT_EQ(read.value, c.value);
    EXPECT_EQ(read.ok(), c.ok) << read.failure;
    // This works because no entry in the file holds the text "default": a different value can only
    // have come from the file.
    EXPECT_EQ(read.stored, read.value != "default");
  }
}

TEST_F(LegacyPrefsTest, AbsentStoresReadAsDefaultsAndUnusableOnesFailWithTheirReason) {
  {
    LogCapture log;
    // Nothing has been written yet in this test, so the path does not exist.
    SharedPrefsXmlReader missing(path);
    EXPECT_EQ(missing.GetString(kFile, "SettingsJS", R"({"shakes":0})").value, R"({"shakes":0})");
    // A reader without a path behaves like one whose file is missing: defaults, and no failure.
    SharedPrefsXmlReader none;
    EXPECT_TRUE(none.GetString(kFile, "SettingsJS", "").ok());
    EXPECT_TRUE(log.lines().empty()) << "a device without the earlier edition is normal";
  }
  // The text alone fills the limit, so the tags around it push the file over.
  const std::string tooLarge =
      "<map><string name=\"k\">" + std::string(SharedPrefsXmlReader::kMaxFileBytes, 'x') + "</string></map>";
  // Entities of a document type are never expanded, so this stays a few bytes.
  const std::string laughs = R"(<?xml version="1.0"?>
<!DOCTYPE map [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>
<map><string name="k">&c;</string></map>)";
  struct Case {
    const char* name;
    std::string xml;
    const char* reason;
  };
  const Case cases[] = {
      {"not xml", "{\"shakes\": 3}", "not valid XML"},
      {"cut short", "<map><string name=\"k\">v</string>", "not valid XML"},
      {"other root", "<prefs><string name=\"k\">v</string></prefs>", "no <map>"},
      {"too large", tooLarge, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto reader = Reader(c.xml);
    // The second round must report the same failure although the file on disk is valid by then.
    for (int read = 0; read < 2; ++read) {
      const LegacyPrefsRead first = reader.GetString(kFile, "k", "default");
      EXPECT_EQ(first.value, "default");
      EXPECT_NE(first.failure.find(c.reason), std::string::npos) << first.failure;
      // The file is read once: mending it meanwhile changes nothing.
      WriteText(path, "<map><string name=\"k\">v</string></map>");
    }
  }
  auto reader = Reader(laughs);
  EXPECT_LT(reader.GetString(kFile, "k", "").value.size(), 8u);

  // A folder (or a pipe) in the file's place is never opened.
  std::filesystem::remove(path);
  // The file has to be gone first, because a folder cannot be created under a name already in use.
  std::filesystem::create_directory(path);
  const LegacyPrefsRead folder = SharedPrefsXmlReader(path).GetString(kFile, "k", "default");
  EXPECT_EQ(folder.value, "default");
  EXPECT_NE(folder.failure.find("is not a file"), std::string::npos) << folder.failure;
}

TEST_F(LegacyPrefsTest, AFileAnswersOnlyForThePreferencesItIsNamedAfter) {
  WriteText(dir / "backup.xml", "<map><string name=\"k\">v</string></map>");
  SharedPrefsXmlReader reader(dir / "backup.xml");
  const LegacyPrefsRead other = reader.GetString(kFile, "k", "default");
  EXPECT_EQ(other.value, "default");
  // The refusal names the preferences the file does hold, so a wrongly chosen file can be
  // recognised from the message.
  EXPECT_NE(other.failure.find("holds \"backup\""), std::string::npos) << other.failure;
  // A refused name does not spoil the reader for its own.
  EXPECT_EQ(reader.GetString("backup", "k", "default").value, "v");
}

}  // namespace
}  // namespace engine

/*
 * Covers the choice of language from a locale, the filter in front of the platform's URL opener,
 * and the call that fits a Services object with its device versions. The first two are driven by
 * tables of input and expected result. The last builds real files in a scratch folder and checks
 * each service by its visible effect, then applies a second configuration to the same object to
 * show that it replaces the first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/services/DeviceLanguage.h"
#include "engine/services/LegacyPrefsReader.h"
#include "engine/services/Services.h"
#include "engine/services/UrlOpener.h"
#include "ServicesTestSupport.h"

namespace engine {
namespace {

TEST(DeviceLanguageTest, LanguageComesFromTheLocaleName) {
  // The language part is compared without regard to case and must match as a whole: "ja" and
  // "JA-jp" are Japanese, but "jav_ID" is not, though it starts with the same letters.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"ja_JP.UTF-8", SystemLanguage::Japanese}, {"ja", SystemLanguage::Japanese},
      {"JA-jp", SystemLanguage::Japanese},       {"ja_JP.eucJP@euro", SystemLanguage::Japanese},
      {"en_US.UTF-8", SystemLanguage::English},  {"ro_RO", SystemLanguage::Romanian},
      {"C", SystemLanguage::Unknown},            {"C.UTF-8", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},        {"", SystemLanguage::Unknown},
      {"jav_ID", SystemLanguage::Unknown},       {"nl_NL", SystemLanguage::Unknown},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageFromLocale(locale), language) << locale;
}

TEST(DeviceLanguageTest, EnvironmentLocalePrefersLcAllThenLcMessagesThenLang) {
  auto lookupIn = [](std::map<std::string, std::string> env) {
    // The closure owns the map, so the returned pointer stays valid while the closure lives. An
    // unset name gives null, as getenv does.
    return [env = std::move(env)](const char* name) -> const char* {
      auto found = env.find(name);
      return found == env.end() ? nullptr : found->second.c_str();
    };
  };
  EXPECT_EQ(LocaleLanguage::EnvironmentLocale(lookupIn({{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP"}})), "ja_JP");
  EXPECT_EQ(LocaleLanguage::EnvironmentLocale(lookupIn({{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "ja_JP"}})), "de_DE");
  // An empty LC_ALL counts as unset, so the search goes on to LANG.
  EXPECT_EQ(LocaleLanguage::EnvironmentLocale(lookupIn({{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}})), "ja_JP.UTF-8");
  EXPECT_EQ(LocaleLanguage::EnvironmentLocale(lookupIn({})), "");
}

TEST(UrlOpenerTest, OnlyWebAddressesReachThePlatform) {
  Runtime runtime;  // hears the log lines
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/privacy", true},
      {"HTTP://example.com", true},
      {"https://user@example.com:8443/a?b=c#d", true},
      {"http://[::1]:8080/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"http://:80/", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"https://example.com/\xc3\xa9", false},
      {" https://example.com", false},
      {"example.com", false},
  };
  RecordingUrlOpener opener;
  std::vector<std::string> expected;
  for (const auto& [url, ok] : cases) {
    // A new capture for each address keeps the count to that address alone.
    LogCapture log;
    EXPECT_EQ(opener.OpenURL(url), ok) << url;
    EXPECT_EQ(CountLogLines(log, "Refused"), ok ? 0 : 1) << url;
    if (ok) expected.push_back(url);
  }
  // This address has an accepted form and is refused for its length alone: 20 characters of prefix
  // plus 2048 make 2068.
  EXPECT_FALSE(opener.OpenURL("https://example.com/" + std::string(2048, 'a')));
  // Refused addresses must be absent here, and the accepted ones unchanged and in order.
  EXPECT_EQ(opener.opened(), expected);
}

TEST(ServicesTest, DeviceServicesUseTheDataFolderTheLegacyFileAndTheLanguageOverride) {
  Runtime runtime;  // hears the log lines
  ScratchDir dir;
  WriteText(dir / "Cocos2dxPrefsFile.xml", "<map><string name=\"SettingsJS\">{}</string></map>");
  Services services;
  EXPECT_EQ(services.language().systemLanguage(), SystemLanguage::Unknown);
  // The empty second field is the analytics path; left empty, the events go to analytics.jsonl in
  // the data folder.
  UseDeviceServices(services, {dir / "data", {}, dir / "Cocos2dxPrefsFile.xml", "ja_JP"});

  EXPECT_EQ(services.language().systemLanguage(), SystemLanguage::Japanese);
  EXPECT_EQ(services.legacyPrefs().GetString("Cocos2dxPrefsFile", "SettingsJS", "").value, "{}");
  services.analytics().AddProgressionEvent(ProgressionStatus::Start, "Game");
  EXPECT_TRUE(std::filesystem::exists(dir / "data/analytics.jsonl"));
  // Signing in has to come first, since a score reported without it is refused and no file would
  // appear.
  services.leaderboard().Authenticate({});
  services.leaderboard().ReportScore("board", 1, {});
  EXPECT_TRUE(std::filesystem::exists(dir / "data/leaderboard.json"));

  LogCapture log;
  UseDeviceServices(services, {dir / "data", dir / "elsewhere.jsonl", {}, "xx"});
  EXPECT_EQ(CountLogLines(log, "\"xx\" is not one the game knows"), 1);
  // An unknown override gives Unknown; the Japanese of the first call must not linger.
  EXPECT_EQ(services.language().systemLanguage(), SystemLanguage::Unknown);
  services.analytics().AddProgressionEvent(ProgressionStatus::Fail, "Game");
  // An analytics path that is given wins over the data folder.
  EXPECT_TRUE(std::filesystem::exists(dir / "elsewhere.jsonl"));
}

}  // namespace
}  // namespace engine

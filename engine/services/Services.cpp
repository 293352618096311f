/*
 * Owns the service implementations behind their interfaces and swaps them on request. The
 * constructor fills every pointer and each setter expects a non-null replacement, so the accessors
 * dereference without a check. A swap destroys the previous object, so a reference taken to it
 * earlier no longer holds. Each frame Update moves the clock and then the ads; game code reads the
 * time through ReadClock, which passes it to the listener.
 */
#include "engine/services/Services.h"

#include <cassert>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/DataDirectory.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/LocalLeaderboard.h"
#include "engine/services/LocalRewardedAds.h"
#include "engine/services/SharedPrefsXmlReader.h"

namespace engine {

// Dereferencing the parsed time relies on kFreshClockTime naming a real moment.
Services::Services()
    : ads_(std::make_unique<LocalRewardedAds>()),
      analytics_(std::make_unique<RecordingAnalytics>()),
      leaderboard_(std::make_unique<LocalLeaderboard>()),
      legacyPrefs_(std::make_unique<SharedPrefsXmlReader>()),
      language_(std::make_unique<LocaleLanguage>("")),
      urls_(std::make_unique<RecordingUrlOpener>()),
      clock_(std::make_unique<SetLocalClock>(*ParseLocalTime(kFreshClockTime))),
      replays_(std::make_unique<NoReplays>()) {}

Services::~Services() = default;

void Services::SetAds(std::unique_ptr<RewardedAdProvider> ads) {
  assert(ads);
  ads_ = std::move(ads);
}

void Services::SetAnalytics(std::unique_ptr<AnalyticsSink> analytics) {
  assert(analytics);
  analytics_ = std::move(analytics);
}

void Services::SetLeaderboard(std::unique_ptr<LeaderboardService> leaderboard) {
  assert(leaderboard);
  leaderboard_ = std::move(leaderboard);
}

void Services::SetLegacyPrefs(std::unique_ptr<LegacyPrefsReader> legacyPrefs) {
  assert(legacyPrefs);
  legacyPrefs_ = std::move(legacyPrefs);
}

void Services::SetLanguage(std::unique_ptr<DeviceLanguage> language) {
  assert(language);
  language_ = std::move(language);
}

void Services::SetUrls(std::unique_ptr<UrlOpener> urls) {
  assert(urls);
  urls_ = std::move(urls);
}

void Services::SetClock(std::unique_ptr<LocalClock> clock) {
  assert(clock);
  clock_ = std::move(clock);
}

// Looks up clock_ on each call, so a reference from clock() stays good across SetClock. The clock
// is read once, so the listener hears the very value the caller gets.
LocalTicks Services::ReadClock::Now() const {
  LocalTicks now = services_.clock_->Now();
  if (services_.clockListener_) services_.clockListener_(now);
  return now;
}

void Services::SetReplays(std::unique_ptr<ReplayShelf> replays) {
  assert(replays);
  replays_ = std::move(replays);
}

void Services::Update(float realSeconds) {
  // The clock moves first, so a handler raised by the ads reads a time that includes this frame.
  clock_->Advance(realSeconds);
  ads_->Update(realSeconds);
}

void UseDeviceServices(Services& services, const DeviceServiceSettings& settings) {
  const std::filesystem::path data = settings.dataDirectory.empty() ? DataDirectory() : settings.dataDirectory;
  services.SetAnalytics(
      std::make_unique<FileAnalytics>(settings.analyticsPath.empty() ? data / "analytics.jsonl" : settings.analyticsPath));
  services.SetLeaderboard(std::make_unique<LocalLeaderboard>(data / "leaderboard.json"));
  services.SetLegacyPrefs(std::make_unique<SharedPrefsXmlReader>(settings.legacyPrefsPath));
  services.SetClock(std::make_unique<SystemLocalClock>());

  std::string locale = settings.language;
  // An unknown code is still installed after the warning; the environment is consulted only when
  // the settings name no language.
  if (!locale.empty() && LanguageFromLocale(locale) == SystemLanguage::Unknown)
    Log::Warning("Language \"{}\" is not one the game knows; the device language is taken as unknown", locale);
  if (locale.empty()) locale = LocaleLanguage::EnvironmentLocale([](const char* name) { return std::getenv(name); });
  services.SetLanguage(std::make_unique<LocaleLanguage>(locale));
}

}  // namespace engine

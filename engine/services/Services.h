#pragma once
// The platform services of the running game: rewarded ads, analytics, the leaderboard, the
// earlier edition's preferences, the device language, the local clock, the browser, the vibration and the replays kept. A fresh registry holds
// local implementations that touch no file and ignore the environment, so every test starts the
// same; the app installs the device-backed ones with UseDeviceServices, and tests swap in their
// own with the setters (before the scene that uses a service starts, since components subscribe
// to the provider they find then). A setter takes a non-null implementation.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/AnalyticsSink.h"
#include "engine/services/DeviceLanguage.h"
#include "engine/services/Haptics.h"
#include "engine/services/LeaderboardService.h"
#include "engine/services/LegacyPrefsReader.h"
#include "engine/services/LocalClock.h"
#include "engine/services/ReplayShelf.h"
#include "engine/services/RewardedAdProvider.h"
#include "engine/services/UrlOpener.h"

namespace engine {

class Services {
 public:
  Services();
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  RewardedAdProvider& ads() { return *ads_; }
  AnalyticsSink& analytics() { return *analytics_; }
  LeaderboardService& leaderboard() { return *leaderboard_; }
  LegacyPrefsReader& legacyPrefs() { return *legacyPrefs_; }
  const DeviceLanguage& language() const { return *language_; }
  UrlOpener& urls() { return *urls_; }
  Haptics& haptics() { return haptics_; }
  ReplayShelf& replays() { return *replays_; }
  // A fresh registry's clock is set to kFreshClockTime and runs with the frames' real time.
  // Every reading goes through the listener, if any.
  const LocalClock& clock() const { return readClock_; }
  // Hears every reading of the local clock (a replay records them); empty for none.
  void SetClockListener(std::function<void(LocalTicks)> listener) { clockListener_ = std::move(listener); }

  void SetAds(std::unique_ptr<RewardedAdProvider> ads);
  void SetAnalytics(std::unique_ptr<AnalyticsSink> analytics);
  void SetLeaderboard(std::unique_ptr<LeaderboardService> leaderboard);
  void SetLegacyPrefs(std::unique_ptr<LegacyPrefsReader> legacyPrefs);
  void SetLanguage(std::unique_ptr<DeviceLanguage> language);
  void SetUrls(std::unique_ptr<UrlOpener> urls);
  void SetClock(std::unique_ptr<LocalClock> clock);
  void SetReplays(std::unique_ptr<ReplayShelf> replays);

  // Lets the services deliver their notifications; the runtime calls it at the start of every
  // frame with the real seconds the last frame took.
  void Update(float realSeconds);

 private:
  std::unique_ptr<RewardedAdProvider> ads_;
  std::unique_ptr<AnalyticsSink> analytics_;
  std::unique_ptr<LeaderboardService> leaderboard_;
  std::unique_ptr<LegacyPrefsReader> legacyPrefs_;
  std::unique_ptr<DeviceLanguage> language_;
  std::unique_ptr<UrlOpener> urls_;
  std::unique_ptr<LocalClock> clock_;
  std::unique_ptr<ReplayShelf> replays_;
  std::function<void(LocalTicks)> clockListener_;
  // The installed clock as game code reads it: each reading is told to the listener.
  class ReadClock : public LocalClock {
   public:
    explicit ReadClock(const Services& services) : services_(services) {}
    LocalTicks Now() const override;

   private:
    const Services& services_;
  };
  ReadClock readClock_{*this};
  Haptics haptics_;
};

// Noon, so a test that does not set the clock is far from a midnight.
inline constexpr std::string_view kFreshClockTime = "2024-06-01T12:00:00";

struct DeviceServiceSettings {
  // Empty: DataDirectory(). Holds leaderboard.json and, unless analyticsPath says otherwise,
  // analytics.jsonl.
  std::filesystem::path dataDirectory;
  std::filesystem::path analyticsPath;
  // The earlier edition's Cocos2dxPrefsFile.xml; empty when this device has none.
  std::filesystem::path legacyPrefsPath;
  // A locale or language code ("ja", "ja_JP.UTF-8") that replaces the environment's.
  std::string language;
};

// Analytics to a file, leaderboards in a file, the earlier edition's preferences from the given
// file, the language from the settings or the environment, and the system's local clock. Ads and the browser keep their
// current implementations.
void UseDeviceServices(Services& services, const DeviceServiceSettings& settings);

}  // namespace engine

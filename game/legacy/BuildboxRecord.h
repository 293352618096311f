#pragma once
// What the earlier edition (made with Buildbox on Cocos2d-x) kept of the player's progress and
// where it lands in this game's keys. Both importers read the same preferences file through the
// platform's legacy preferences reader.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/LegacyPrefsReader.h"
#include "game/content/IntegerRecord.h"

namespace game {

namespace buildbox {

inline constexpr const char* kPrefsFile = "Cocos2dxPrefsFile";
inline constexpr const char* kSettingsKey = "SettingsJS";
inline constexpr const char* kScoresKey = "PTP_Scores";

// A passed flag of the earlier edition and the modes of this game it stands for.
struct ModeFlag {
  const char* member;
  std::vector<int> modes;
};

// The passed flags in the order they are written; the earlier edition's first and last flags each
// covered two of this game's modes.
const std::vector<ModeFlag>& PassedFlags();
// "BRBoss1" ... "BRBoss9": the boss flags of modes 7 ... 15.
inline constexpr int kFirstBossMode = 7;
inline constexpr int kBossCount = 9;
std::string BossMember(int boss);

// The global best score of a scores record: the seventh space-separated piece after the first
// "<ptp_score_global>:" (in any letter case), up to the first ";". 0 when there is no such piece,
// it is not a decimal int, or it is below 0.
int GlobalScore(std::string_view scores);

// Why one of these members of the record is no count (below 0), or empty when all are counts.
std::string CheckCounts(const IntegerRecordRead& record, const std::vector<std::string>& countMembers);

// The settings text as a record of `members` whose `countMembers` are counts, logged as it
// comes; or nothing, after logging why: "No Buildbox data found." for an empty text, the parse
// failure for a text that is no such record.
std::optional<IntegerRecordRead> ReadSettings(const std::string& settings, const std::vector<std::string>& members,
                                              const std::vector<std::string>& countMembers);

// What both imports carry over alike: the shake and revive stocks and the best score.
void StoreStocksAndBest(const IntegerRecordRead& record, int bestScore);

}  // namespace buildbox

}  // namespace game

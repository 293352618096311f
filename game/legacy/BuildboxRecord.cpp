/*
 * Turns the earlier edition's two stored texts into values for this game. ReadSettings parses the
 * settings into a record of integers and rejects negative counts, while GlobalScore picks one
 * number out of the scores text. StoreStocksAndBest then writes the stocks and best score, and the
 * importers use the flag tables here to write the rest. Saving the store is left to them.
 */
#include "game/legacy/BuildboxRecord.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/Log.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ScoreManager.h"

namespace game::buildbox {

const std::vector<ModeFlag>& PassedFlags() {
  static const std::vector<ModeFlag> flags = {
      {"BR12", {7, 8}}, {"BR312", {9}}, {"BR412", {10}}, {"BB12", {11}}, {"BA12", {12}}, {"BZ12", {13}}, {"BRV12", {14, 15}},
  };
  return flags;
}

std::string BossMember(int boss) { return "BRBoss" + std::to_string(boss + 1); }

namespace {

constexpr std::string_view kGlobalMarker = "<ptp_score_global>:";
// Counted from 0, so 6 means the seventh piece.
constexpr size_t kScorePiece = 6;

bool SameLetters(char a, char b) {
  // The casts are needed because tolower is undefined for negative char values.
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// A decimal int with an optional sign and white space around it, as the earlier edition wrote.
bool ParseScore(std::string_view piece, int& score) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!piece.empty() && space(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && space(piece.back())) piece.remove_suffix(1);
  // from_chars takes a minus but no plus, so a leading plus is dropped: "+7" reads as 7. In "+-7"
  // it stays, and the parse fails.
  if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') piece.remove_prefix(1);
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), score);
  // The whole piece must be used up, so "12x" fails, as does a number too large for int.
  return !piece.empty() && ec == std::errc() && end == piece.data() + piece.size();
}

}  // namespace

int GlobalScore(std::string_view scores) {
  auto marker = std::search(scores.begin(), scores.end(), kGlobalMarker.begin(), kGlobalMarker.end(), SameLetters);
  if (marker == scores.end()) return 0;
  std::string_view record = scores.substr(static_cast<size_t>(marker - scores.begin()) + kGlobalMarker.size());
  // Without a ";" find gives npos, and substr then keeps all the rest.
  record = record.substr(0, record.find(';'));
  size_t piece = 0;
  size_t at = 0;
  // Runs of spaces count as one separator. In "1 2 3 4 5 6 700" six pieces are passed over and the
  // seventh gives 700.
  while (at < record.size()) {
    if (record[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = std::min(record.find(' ', at), record.size());
    if (piece == kScorePiece) {
      int score = 0;
      return ParseScore(record.substr(at, end - at), score) && score >= 0 ? score : 0;
    }
    ++piece;
    at = end;
  }
  return 0;
}

std::string CheckCounts(const IntegerRecordRead& record, const std::vector<std::string>& countMembers) {
  // The first negative member is reported, in the order of the list.
  for (const std::string& member : countMembers)
    if (record[member] < 0) return "\"" + member + "\" holds " + std::to_string(record[member]) + ", not a count";
  return {};
}

std::optional<IntegerRecordRead> ReadSettings(const std::string& settings, const std::vector<std::string>& members,
                                              const std::vector<std::string>& countMembers) {
  if (settings.empty()) {
    engine::Log::Warning("No Buildbox data found.");
    return std::nullopt;
  }
  engine::Log::Info("Retrieved JSON: {}", settings);
  IntegerRecordRead record = ReadIntegerRecord(settings, members);
  // Counts are checked only in a record that parsed, and a complaint goes into the same error
  // field, so the one test below covers both failures.
  if (record.ok()) record.error = CheckCounts(record, countMembers);
  if (!record.ok()) {
    engine::Log::Error("Failed to parse Buildbox JSON: {}", record.error);
    return std::nullopt;
  }
  return record;
}

void StoreStocksAndBest(const IntegerRecordRead& record, int bestScore) {
  CollectablesManager::shakesKey.Set(record["shakes"]);
  CollectablesManager::reviveKey.Set(record["revives"]);
  ScoreManager::bestScoreKey.Set(bestScore);
}

}  // namespace game::buildbox

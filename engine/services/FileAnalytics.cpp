/*
 * Turns the session start and each event into one line of JSON; AppendLine opens the file anew for
 * every line.
 */
#include "engine/services/FileAnalytics.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

void FileAnalytics::Start() { AppendLine(nlohmann::json{{"event", "session_start"}}.dump()); }

void FileAnalytics::Record(const ProgressionEvent& event) {
  nlohmann::json line = {{"event", "progression"}, {"status", ToString(event.status)}, {"progression", event.progression}};
  // Without a score the key is left out, so a missing score stays distinct from 0.
  if (event.score) line["score"] = *event.score;
  // A name with broken UTF-8 is written with replacement characters rather than throwing.
  AppendLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FileAnalytics::AppendLine(const std::string& line) {
  // Keeps create_directories from throwing; if the folder cannot be made, opening the file fails
  // and the check at the end warns.
  std::error_code error;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), error);
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  out << line << '\n';
  out.flush();
  if (!out) Log::Warning("Analytics: cannot write to {}", path_.string());
}

}  // namespace engine

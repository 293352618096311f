/*
 * Guards the hooks a concrete sink fills in: Start runs at most once through Initialize, and
 * AddProgressionEvent passes on only events that have a name.
 */
#include "engine/services/AnalyticsSink.h"

#include "engine/core/Log.h"

namespace engine {

const char* ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "start";
}

void AnalyticsSink::Initialize() {
  if (initialized_) return;
  // Set before Start, so an Initialize call made from inside Start returns at once.
  initialized_ = true;
  Start();
}

void AnalyticsSink::AddProgressionEvent(ProgressionStatus status, const std::string& progression,
                                        std::optional<int> score) {
  if (progression.empty()) {
    Log::Warning("Analytics: a {} progression event without a name was dropped", ToString(status));
    return;
  }
  Record({status, progression, score});
}

}  // namespace engine

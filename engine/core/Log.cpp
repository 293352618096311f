#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

namespace {
struct LogState {
  bool console = true;
  int nextId = 1;
  std::vector<std::pair<int, Log::Listener>> listeners;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.console) {
    switch (level) {
      case LogLevel::Info: spdlog::info("{}", text); break;
      case LogLevel::Warning: spdlog::warn("{}", text); break;
      case LogLevel::Error: spdlog::error("{}", text); break;
    }
  }
  // A copy, so a listener may remove itself while it runs.
  auto listeners = s.listeners;
  for (auto& [id, fn] : listeners) fn(level, text);
}

void SetConsoleEnabled(bool enabled) { State().console = enabled; }

int AddListener(Listener listener) {
  LogState& s = State();
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void RemoveListener(int id) {
  auto& l = State().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [id](auto& p) { return p.first == id; }), l.end());
}
}  // namespace Log

LogCapture::LogCapture()
    : id_(Log::AddListener([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); })) {}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine

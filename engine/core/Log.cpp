#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Runtime.h"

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
// The process's own console, not a run's: lines written while no run is current reach it too.
bool g_console = true;
// Log lines go to stderr: stdout carries only a command's result.
spdlog::logger& Console() {
  static spdlog::logger console("", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  return console;
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
  if (g_console) {
    switch (level) {
      case LogLevel::Info: Console().info("{}", text); break;
      case LogLevel::Warning: Console().warn("{}", text); break;
      case LogLevel::Error: Console().error("{}", text); break;
    }
  }
  if (Runtime::HasCurrent()) Runtime::Current().logListeners().Tell(level, text);
}

void SetConsoleEnabled(bool enabled) { g_console = enabled; }
}  // namespace Log

int LogListeners::Add(Log::Listener listener) {
  int id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void LogListeners::Remove(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void LogListeners::Tell(LogLevel level, std::string_view text) const {
  // A copy, so a listener may remove itself while it runs.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn(level, text);
}

LogCapture::LogCapture()
    : listeners_(Runtime::Current().logListeners()),
      id_(listeners_.Add([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); })) {}

LogCapture::~LogCapture() { listeners_.Remove(id_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine

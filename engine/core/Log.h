#pragma once
// Log lines of the game. Every line goes through spdlog and, when a trace is open, into it;
// tests capture lines with LogCapture.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

namespace Log {
void Write(LogLevel level, std::string_view text);

template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

// Console output is on by default; headless tools and tests may silence it.
void SetConsoleEnabled(bool enabled);

using Listener = std::function<void(LogLevel, std::string_view)>;
// Adds a listener that sees every line; returns an id for RemoveListener.
int AddListener(Listener listener);
void RemoveListener(int id);
}  // namespace Log

struct LogLine {
  LogLevel level;
  std::string text;
};

// Records every log line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<LogLine> lines_;
};

}  // namespace engine

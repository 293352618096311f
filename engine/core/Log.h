#pragma once
// Log lines of the game. Every line goes through spdlog and to the listeners of the current run
// (its trace, when one is open); tests capture lines with LogCapture.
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
}  // namespace Log

// Who hears the log lines of one run; the runtime keeps them, so a listener never outlives its run.
class LogListeners {
 public:
  // Returns an id for Remove.
  int Add(Log::Listener listener);
  void Remove(int id);
  void Tell(LogLevel level, std::string_view text) const;

 private:
  int nextId_ = 1;
  std::vector<std::pair<int, Log::Listener>> listeners_;
};

struct LogLine {
  LogLevel level;
  std::string text;
};

// Records every log line of the current run written while it lives.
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
  LogListeners& listeners_;
  int id_;
  std::vector<LogLine> lines_;
};

}  // namespace engine

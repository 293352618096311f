#pragma once
// Replay files: where a run started, what it was given frame by frame, and what it came to, so
// it can be played again exactly and checked. JSON lines, the start first:
//   {"replay": "mergedrop", "format": 1, "version": "0.1", "content": "<16 hex>", "seed": 1,
//    "size": [1080, 1920], "safe_area": null, "language": "en_US.UTF-8", "portal": false,
//    "prefs": [["Modes", "int", 7], ["name", "string", "x"], ...]}
// then frames, each named by its number ("f", from 1), only those that have something to say:
//   {"f": 12, "dt": 0.016666668, "in": [["down", 540, 300], ["move", 600, 300], ["up", 600, 300],
//     ["key-down", "Space"], ["key-up", "Space"], ["ad", "reward"],
//     ["invoke", "ModesManager.SelectMode", "3"], ["size", 1280, 720]]}
//   {"f": 12, "gdt": 0.016666668, "lt": [638712345670000000], "t": "<16 hex>"}
// "in" is what was fed before the frame, "dt" its real frame time and "gdt" its game frame
// time (each holds until a later frame gives another), "lt" the local times read during it and
// "t" the hash of its trace lines (none: no lines). Last comes what the run came to:
//   {"end": {"frames": 3988, "score": 402, "merges": 51, "largest": 7, "trace": "<16 hex>"}}
// or, from a run stopped by a fatal error, {"fatal": {"frames": 1234}}.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/LocalClock.h"

namespace app {

inline constexpr int kReplayFormat = 1;
// Larger files are refused before they are read: a day of play is far below it.
inline constexpr std::uintmax_t kLargestReplayBytes = 256u << 20;

// What the run was given between two frames, in the order it came.
struct ReplayEvent {
  enum class Kind { Input, Ad, Invoke, ScreenSize };
  Kind kind = Kind::Input;
  engine::InputEvent input;
  std::string name;               // the ad outcome, the action
  std::vector<std::string> args;  // the action's arguments
  int width = 0, height = 0;      // the new screen size

  static ReplayEvent Of(const engine::InputEvent& input);
  static ReplayEvent Ad(const std::string& outcome);
  static ReplayEvent Invoke(const std::string& action, const std::vector<std::string>& args);
  static ReplayEvent ScreenSize(int width, int height);
};

struct ReplayFrame {
  std::vector<ReplayEvent> events;
  std::optional<float> realSeconds;
  std::optional<float> gameSeconds;
  std::vector<engine::LocalTicks> clockReadings;
  std::optional<std::uint64_t> trace;
};

struct ReplayStart {
  std::string version;
  std::string content;
  std::uint64_t seed = 1;
  int width = 0, height = 0;
  std::optional<engine::Rect> safeArea;
  std::string language;
  // The web-portal edition (--portal).
  bool portal = false;
  std::vector<engine::PrefsEntry> prefs;
};

struct ReplaySummary {
  int score = 0;
  int merges = 0;
  int largest = 0;
  long long frames = 0;
  std::uint64_t trace = 0;
};

struct Replay {
  ReplayStart start;
  // By frame number; a frame not listed has nothing new.
  std::map<long long, ReplayFrame> frames;
  // What the run came to; empty for a run a fatal error stopped.
  std::optional<ReplaySummary> end;
  long long frameCount = 0;
};

// The text of each part, one line each with its newline.
std::string StartLine(const ReplayStart& start);
std::string FrameLines(long long frame, const ReplayFrame& data);
std::string EndLine(const ReplaySummary& summary);
std::string FatalLine(long long frames);

// Reads a replay from its text; false with "line N: reason" in `error`.
bool ParseReplay(const std::string& text, Replay& replay, std::string& error);
// Reads a replay file; false with the reason in `error`.
bool ReadReplay(const std::string& path, Replay& replay, std::string& error);
// What the replay file's last line says the run came to, read from the end of the file alone:
// the frames before it are neither read nor checked. None for a file that cannot be read or does
// not end in a summary ("end") line.
std::optional<ReplaySummary> ReadReplayEnd(const std::string& path);

std::string Hex(std::uint64_t value);
// score=N merges=N largest=N frames=N
std::string SummaryLine(const ReplaySummary& summary);

}  // namespace app

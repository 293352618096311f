#pragma once
// The trace: JSON lines that scenario tests and tools read. One object a line:
//   {"frame": 12, "time": 0.2, "kind": "event", "name": "GameManager.onGameStateChanged", "args": ["Game"]}
//   {"frame": 12, "time": 0.2, "kind": "log", "level": "info", "text": "..."}
//   {"frame": 12, "time": 0.2, "kind": "scene", "name": "WobbinsScene", "index": 1}
// Event arguments are encoded here: enums by name (a ToString(E) found next to the enum),
// points as arrays, components as their object's name.
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;
class LogListeners;

// FNV-1a, 64 bits: stable across builds and machines, so replays and their files compare.
inline constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ull;
std::uint64_t HashText(std::string_view text, std::uint64_t hash = kHashStart);

// The trace file of one run; the runtime keeps it and closes it at the latest when the run ends.
class TraceFile {
 public:
  // Its log lines come from `log`, the same run's listeners.
  explicit TraceFile(LogListeners& log) : log_(log) {}
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  ~TraceFile() { Close(); }

  // Whether lines are taken: by the file, or by the digest.
  bool IsOpen() const { return file_ != nullptr || digesting_; }
  // Whether what the run puts out is taken: only the file takes it.
  bool KeepsOutput() const { return file_ != nullptr; }
  // Opens the trace file; false (with a logged error) when it cannot be written.
  bool Open(const std::string& path);
  // False when some of the trace could not be written.
  bool Close();
  // The frame and game time the next lines are stamped with.
  void SetClock(unsigned long long frame, double time);
  // One line of the game's own (an event, a scene load) of `"key": value` pairs after the stamp:
  // to the file, and into the digest.
  void Write(const std::string& body);
  // One line of what the run put out (a log line, a sound, a vibration): to the file only, since
  // a window and a headless run put out differently what they play alike.
  void WriteOutput(const std::string& body);

  // From now on the game's lines go into a running hash too, with or without a file: a replay
  // compares it frame by frame.
  void StartDigest() { digesting_ = true; }
  // The hash of every game line so far.
  std::uint64_t digest() const { return digest_; }
  struct Section {
    std::uint64_t hash = kHashStart;
    int lines = 0;
  };
  // The game lines since the last call.
  Section TakeSection();

 private:
  LogListeners& log_;
  std::FILE* file_ = nullptr;
  int logListener_ = 0;
  unsigned long long frame_ = 0;
  double time_ = 0;
  bool digesting_ = false;
  std::uint64_t digest_ = kHashStart;
  Section section_;

  std::string Line(const std::string& body) const;
};

// The current run's trace; nothing is written while no run is current or its trace is closed.
namespace Trace {
bool IsOpen();
// Whether output lines (sounds, vibrations) are taken, so they are made only then.
bool KeepsOutput();
bool Open(const std::string& path);
// False when some of the trace could not be written.
bool Close();

void Event(std::string_view name, const std::vector<std::string>& jsonArgs);
// An event line of what the run put out (a sound): in the file, not in the digest.
void OutputEvent(std::string_view name, const std::vector<std::string>& jsonArgs);
void Scene(std::string_view name, int index);

std::string Quote(std::string_view text);
std::string ObjectName(const GameObject* object);
std::string ComponentName(const Component* component);
}  // namespace Trace

// JSON text of one event argument.
inline std::string TraceArg(bool v) { return v ? "true" : "false"; }
inline std::string TraceArg(int v) { return std::to_string(v); }
std::string TraceArg(float v);
inline std::string TraceArg(double v) { return TraceArg(static_cast<float>(v)); }
inline std::string TraceArg(const std::string& v) { return Trace::Quote(v); }
inline std::string TraceArg(const char* v) { return Trace::Quote(v ? v : ""); }
std::string TraceArg(Vec2 v);
std::string TraceArg(Vec3 v);
std::string TraceArg(Quat v);

template <class E>
  requires std::is_enum_v<E>
std::string TraceArg(E e) {
  if constexpr (requires { ToString(e); }) {
    return Trace::Quote(ToString(e));
  } else {
    return std::to_string(static_cast<long long>(e));
  }
}

template <class T>
  requires std::derived_from<T, Component>
std::string TraceArg(const T* c) {
  return Trace::ComponentName(c);
}

template <class T>
  requires std::derived_from<T, Component>
std::string TraceArg(T* c) {
  return Trace::ComponentName(c);
}

inline std::string TraceArg(const GameObject* o) { return Trace::ObjectName(o); }
inline std::string TraceArg(GameObject* o) { return Trace::ObjectName(o); }

}  // namespace engine

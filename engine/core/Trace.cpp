/*
 * Turns what a run does into JSON lines, each stamped with the frame and time last given to
 * SetClock. The Trace functions encode names as JSON text and hand a body of pairs to the current
 * run's TraceFile. From there Write feeds the file and the digest, while WriteOutput feeds the
 * file alone. Bodies are spliced in as they stand, so whatever reaches them must be valid JSON
 * already.
 */
#include "engine/core/Trace.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// Passing an earlier result as `hash` continues it: "a" and then "b" give the same value as "ab".
// Bytes are read unsigned, so those above 0x7f hash alike whether or not char is signed.
std::uint64_t HashText(std::string_view text, std::uint64_t hash) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

bool TraceFile::Open(const std::string& path) {
  // Drops the former file and its listener first; otherwise each log line would be written twice
  // after a second Open.
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    Log::Error("cannot write trace file {}", path);
    return false;
  }
  // The listener holds `this`, so it must be removed before the object goes; the destructor does
  // that through Close.
  logListener_ = log_.Add([this](LogLevel level, std::string_view text) {
    WriteOutput(fmt::format("\"kind\": \"log\", \"level\": \"{}\", \"text\": {}", ToString(level), Trace::Quote(text)));
  });
  return true;
}

bool TraceFile::Close() {
  if (!file_) return true;
  log_.Remove(logListener_);
  // The error flag has to be read while the stream still exists. fclose stands left of && so that
  // it runs even after a failed write, and its own final flush counts too.
  bool written = !std::ferror(file_);
  written = std::fclose(file_) == 0 && written;
  file_ = nullptr;
  return written;
}

void TraceFile::SetClock(unsigned long long frame, double time) {
  frame_ = frame;
  time_ = time;
}

std::string TraceFile::Line(const std::string& body) const {
  return fmt::format("{{\"frame\": {}, \"time\": {}, {}}}\n", frame_, TraceArg(static_cast<float>(time_)), body);
}

void TraceFile::Write(const std::string& body) {
  if (!IsOpen()) return;
  std::string line = Line(body);
  // The digest alone also counts as open, so there may be no file here.
  if (file_) std::fwrite(line.data(), 1, line.size(), file_);
  if (digesting_) {
    // The stamp is hashed with the body, so the same event one frame later changes the digest.
    digest_ = HashText(line, digest_);
    section_.hash = HashText(line, section_.hash);
    ++section_.lines;
  }
}

void TraceFile::WriteOutput(const std::string& body) {
  if (!KeepsOutput()) return;
  std::string line = Line(body);
  std::fwrite(line.data(), 1, line.size(), file_);
}

TraceFile::Section TraceFile::TakeSection() { return std::exchange(section_, Section()); }

// Six significant digits: 1234.5678 becomes 1234.57.
std::string TraceArg(float v) {
  // JSON has no NaN or infinity (of either sign).
  if (!std::isfinite(v)) return "null";
  // Short, round-trippable enough for tools; integers print without a fraction.
  return fmt::format("{:.6g}", v);
}
std::string TraceArg(Vec2 v) { return fmt::format("[{}, {}]", TraceArg(v.x), TraceArg(v.y)); }
std::string TraceArg(Vec3 v) { return fmt::format("[{}, {}, {}]", TraceArg(v.x), TraceArg(v.y), TraceArg(v.z)); }
std::string TraceArg(Quat q) {
  return fmt::format("[{}, {}, {}, {}]", TraceArg(q.x), TraceArg(q.y), TraceArg(q.z), TraceArg(q.w));
}

namespace Trace {
bool IsOpen() { return Runtime::HasCurrent() && Runtime::Current().trace().IsOpen(); }

bool KeepsOutput() { return Runtime::HasCurrent() && Runtime::Current().trace().KeepsOutput(); }

bool Open(const std::string& path) { return Runtime::Current().trace().Open(path); }

bool Close() { return Runtime::Current().trace().Close(); }

// The arguments are joined unquoted: 1 and "Game", the latter with its quotes, give [1, "Game"].
void Event(std::string_view name, const std::vector<std::string>& jsonArgs) {
  if (!IsOpen()) return;
  Runtime::Current().trace().Write(
      fmt::format("\"kind\": \"event\", \"name\": {}, \"args\": [{}]", Quote(name), fmt::join(jsonArgs, ", ")));
}

void OutputEvent(std::string_view name, const std::vector<std::string>& jsonArgs) {
  if (!KeepsOutput()) return;
  Runtime::Current().trace().WriteOutput(
      fmt::format("\"kind\": \"event\", \"name\": {}, \"args\": [{}]", Quote(name), fmt::join(jsonArgs, ", ")));
}

void Scene(std::string_view name, int index) {
  if (!IsOpen()) return;
  Runtime::Current().trace().Write(fmt::format("\"kind\": \"scene\", \"name\": {}, \"index\": {}", Quote(name), index));
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and be
        // escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<int>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string ObjectName(const GameObject* object) { return object ? Quote(object->name) : "null"; }
std::string ComponentName(const Component* component) {
  return component ? ObjectName(component->gameObject()) : "null";
}
}  // namespace Trace

}  // namespace engine

#include "engine/core/Trace.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct TraceState {
  std::FILE* file = nullptr;
  int logListener = 0;
  unsigned long long frame = 0;
  double time = 0;
};
TraceState& State() {
  static TraceState state;
  return state;
}

void WriteLine(const std::string& body) {
  TraceState& s = State();
  if (!s.file) return;
  fmt::print(s.file, "{{\"frame\": {}, \"time\": {}, {}}}\n", s.frame, TraceArg(static_cast<float>(s.time)), body);
}
}  // namespace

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
bool IsOpen() { return State().file != nullptr; }

bool Open(const std::string& path) {
  Close();
  TraceState& s = State();
  s.file = std::fopen(path.c_str(), "w");
  if (!s.file) {
    Log::Error("cannot write trace file {}", path);
    return false;
  }
  s.logListener = Log::AddListener([](LogLevel level, std::string_view text) {
    WriteLine(fmt::format("\"kind\": \"log\", \"level\": \"{}\", \"text\": {}", ToString(level), Quote(text)));
  });
  return true;
}

void Close() {
  TraceState& s = State();
  if (!s.file) return;
  Log::RemoveListener(s.logListener);
  std::fclose(s.file);
  s.file = nullptr;
}

void SetClock(unsigned long long frame, double time) {
  State().frame = frame;
  State().time = time;
}

void Event(std::string_view name, const std::vector<std::string>& jsonArgs) {
  WriteLine(fmt::format("\"kind\": \"event\", \"name\": {}, \"args\": [{}]", Quote(name), fmt::join(jsonArgs, ", ")));
}

void Scene(std::string_view name, int index) {
  WriteLine(fmt::format("\"kind\": \"scene\", \"name\": {}, \"index\": {}", Quote(name), index));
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

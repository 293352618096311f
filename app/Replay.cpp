/*
 * Turns a recorded run into JSON lines and back. StartLine, FrameLines and EndLine or FatalLine
 * build the text in that order, and ParseReplay takes it line by line through ReadStart, ReadFrame
 * and ReadEnd. The small readers check the type and range of a value as they fetch it and throw a
 * Refusal on the first bad one; ParseReplay turns that into an error with the line number. What a
 * writer puts out must stay within what its reader accepts, so the two change together.
 */
#include "app/Replay.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/GameCommands.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// What any one replay holds at most; far above a real run, low enough that a hostile file
// cannot make the reader hold much.
constexpr long long kMostReplayFrames = std::numeric_limits<int>::max();
constexpr int kLargestSide = 16384;
// The default limit of List, so it holds for the stored keys and for one frame's inputs and local
// times.
constexpr size_t kMostListed = 1'000'000;
constexpr size_t kLongestWord = 256;
constexpr size_t kMostActionArgs = 16;
constexpr double kLongestFrameSeconds = 60;
// A pointer may be dragged past the window's edge; farther than this it is no pointer.
constexpr double kFarthestPointer = 4.0 * kLargestSide;

// A float as the exact double it is, so it reads back bit for bit.
Json Number(float value) { return static_cast<double>(value); }

const char* TypeName(engine::PrefsType type) { return engine::ToString(type); }

// Builds the arrays ReadEvent takes apart, with the kind's word first. A new kind needs a case
// here and a branch there, or its events cannot be read back.
Json EventJson(const ReplayEvent& e) {
  using K = engine::InputEvent::Kind;
  switch (e.kind) {
    case ReplayEvent::Kind::Input:
      switch (e.input.kind) {
        case K::PointerDown: return Json::array({"down", Number(e.input.position.x), Number(e.input.position.y)});
        case K::PointerMove: return Json::array({"move", Number(e.input.position.x), Number(e.input.position.y)});
        case K::PointerUp: return Json::array({"up", Number(e.input.position.x), Number(e.input.position.y)});
        case K::KeyDown: return Json::array({"key-down", e.input.key});
        case K::KeyUp: return Json::array({"key-up", e.input.key});
      }
      break;
    case ReplayEvent::Kind::Ad: return Json::array({"ad", e.name});
    case ReplayEvent::Kind::Invoke: {
      Json a = Json::array({"invoke", e.name});
      for (const std::string& arg : e.args) a.push_back(arg);
      return a;
    }
    case ReplayEvent::Kind::ScreenSize: return Json::array({"size", e.width, e.height});
  }
  return Json();
}

// Thrown inside the reader only, caught at its edge.
struct Refusal {
  std::string why;
};

[[noreturn]] void Refuse(std::string why) { throw Refusal{std::move(why)}; }

// Refuses a key outside the list, so a misspelt optional key such as "gtd" is an error instead of
// a value silently lost. The caller must already know that the value is an object.
void OnlyKeys(const Json& object, std::initializer_list<const char*> keys, const char* what) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (!known) Refuse(fmt::format("{} has no key \"{}\"", what, key));
  }
}

// The result points into the object, so it is good only while the parsed line lives.
const Json& Field(const Json& object, const char* key, const char* what) {
  auto it = object.find(key);
  if (it == object.end()) Refuse(fmt::format("{} lacks \"{}\"", what, key));
  return *it;
}

// The parser stores a whole number without a minus sign as unsigned and a negative one as signed,
// hence the two branches. The unsigned one compares with max before it casts: 2^63 is turned away
// there and does not become a negative long long. That needs a max of 0 or more. A number written
// 3.0 is a float and is refused.
long long Whole(const Json& j, const std::string& what, long long min, long long max) {
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(max) && static_cast<long long>(v) >= min) return static_cast<long long>(v);
  } else if (j.is_number_integer()) {
    auto v = j.get<long long>();
    if (v >= min && v <= max) return v;
  }
  Refuse(fmt::format("{} must be a whole number from {} to {}, not {}", what, min, max, j.dump()));
}

// The range is tested on the double as read, and the float is tested too because a finite double
// such as 1e39 has no finite float. Null and strings are refused, so a caller that allows null
// looks for it first.
float Finite(const Json& j, const std::string& what, double min, double max) {
  if (j.is_number()) {
    double d = j.get<double>();
    float f = static_cast<float>(d);
    if (std::isfinite(d) && std::isfinite(f) && d >= min && d <= max) return f;
  }
  Refuse(fmt::format("{} must be a finite number from {} to {}, not {}", what, min, max, j.dump()));
}

// The limit counts bytes of UTF-8, so a word with accents reaches it with fewer letters.
std::string Word(const Json& j, const std::string& what, size_t longest = kLongestWord, bool mayBeEmpty = false) {
  if (!j.is_string()) Refuse(fmt::format("{} must be a string, not {}", what, j.dump()));
  std::string s = j.get<std::string>();
  if (s.size() > longest) Refuse(fmt::format("{} is longer than {} characters", what, longest));
  if (s.empty() && !mayBeEmpty) Refuse(fmt::format("{} is empty", what));
  return s;
}

const Json& List(const Json& j, const std::string& what, size_t most = kMostListed) {
  if (!j.is_array()) Refuse(fmt::format("{} must be a list, not {}", what, j.dump()));
  if (j.size() > most) Refuse(fmt::format("{} holds more than {} entries", what, most));
  return j;
}

// Takes just the form Hex writes: 255 must read "00000000000000ff", and "ff" or "00000000000000FF"
// is refused. from_chars alone would accept both, hence the tests of length and case. Anything but
// a string becomes an empty one here and fails the length test.
std::uint64_t HexHash(const Json& j, const std::string& what) {
  std::string s = j.is_string() ? j.get<std::string>() : std::string();
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  bool lower = s.find_first_not_of("0123456789abcdef") == std::string::npos;
  if (s.size() != 16 || !lower || ec != std::errc() || end != s.data() + s.size())
    Refuse(fmt::format("{} must be 16 hexadecimal digits, not {}", what, j.dump()));
  return v;
}

// Fetches each field with Field, so none may be left out; "safe_area" may be null and "language"
// may be empty. The marker and the format come before the other values, so a file of another
// format with the same keys is refused for its format.
ReplayStart ReadStart(const Json& j) {
  const char* what = "the start";
  OnlyKeys(j, {"replay", "format", "version", "content", "seed", "size", "safe_area", "language", "portal", "prefs"}, what);
  if (Field(j, "replay", what) != "mergedrop") Refuse("this is not a mergedrop replay (its first line names no \"replay\": \"mergedrop\")");
  if (long long format = Whole(Field(j, "format", what), "\"format\"", 0, kMostReplayFrames); format != kReplayFormat)
    Refuse(fmt::format("the replay is of format {}, and this game reads format {}", format, kReplayFormat));
  ReplayStart s;
  s.version = Word(Field(j, "version", what), "\"version\"", 64);
  s.content = Word(Field(j, "content", what), "\"content\"", 16);
  HexHash(Field(j, "content", what), "\"content\"");
  const Json& seed = Field(j, "seed", what);
  // Whole cannot check this one: its limits are long long, and a seed may use all 64 bits.
  if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<long long>() >= 0))
    Refuse(fmt::format("\"seed\" must be a whole number from 0 to 2^64-1, not {}", seed.dump()));
  s.seed = seed.get<std::uint64_t>();
  const Json& size = List(Field(j, "size", what), "\"size\"", 2);
  if (size.size() != 2) Refuse("\"size\" must be [width, height]");
  s.width = static_cast<int>(Whole(size[0], "the width of \"size\"", 1, kLargestSide));
  s.height = static_cast<int>(Whole(size[1], "the height of \"size\"", 1, kLargestSide));
  if (const Json& area = Field(j, "safe_area", what); !area.is_null()) {
    if (!area.is_array() || area.size() != 4) Refuse("\"safe_area\" must be null or [x, y, width, height]");
    engine::Rect r;
    r.x = Finite(area[0], "x of \"safe_area\"", 0, s.width);
    r.y = Finite(area[1], "y of \"safe_area\"", 0, s.height);
    r.width = Finite(area[2], "the width of \"safe_area\"", 0, s.width);
    r.height = Finite(area[3], "the height of \"safe_area\"", 0, s.height);
    // Each value may be in range while the sum is not: on a screen 1080 wide, x 100 with width
    // 1000 ends at 1100 and is refused.
    if (r.width <= 0 || r.height <= 0 || r.x + r.width > s.width || r.y + r.height > s.height)
      Refuse("\"safe_area\" must lie inside the screen with a width and a height above 0");
    s.safeArea = r;
  }
  s.language = Word(Field(j, "language", what), "\"language\"", 64, true);
  const Json& portal = Field(j, "portal", what);
  if (!portal.is_boolean()) Refuse(fmt::format("\"portal\" must be true or false, not {}", portal.dump()));
  s.portal = portal.get<bool>();
  std::set<std::string> keys;
  for (const Json& entry : List(Field(j, "prefs", what), "\"prefs\"")) {
    if (!entry.is_array() || entry.size() != 3) Refuse("each stored key of \"prefs\" must be [key, type, value]");
    std::string key = Word(entry[0], "a key of \"prefs\"", 1024);
    std::string where = fmt::format("the stored key \"{}\"", key);
    if (!keys.insert(key).second) Refuse(where + " is listed twice");
    std::string type = Word(entry[1], "the type of " + where);
    const Json& value = entry[2];
    if (type == "int") {
      s.prefs.push_back({key, static_cast<int>(Whole(value, where, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))});
    } else if (type == "float") {
      // The store keeps NaN, which JSON writes as null.
      s.prefs.push_back({key, value.is_null() ? std::numeric_limits<float>::quiet_NaN()
                                              : Finite(value, where, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max())});
    } else if (type == "string") {
      // Stored text may be empty and up to 1 MiB long, far above the limit for names.
      s.prefs.push_back({key, Word(value, where, 1 << 20, true)});
    } else {
      Refuse(fmt::format("the type of {} must be int, float or string, not \"{}\"", where, type));
    }
  }
  return s;
}

engine::Vec2 Point(const Json& a, const std::string& what) {
  if (a.size() != 3) Refuse(what + " must be [\"" + a[0].get<std::string>() + "\", x, y]");
  return {Finite(a[1], "x of " + what, -kFarthestPointer, kFarthestPointer), Finite(a[2], "y of " + what, -kFarthestPointer, kFarthestPointer)};
}

ReplayEvent ReadEvent(const Json& a, const std::string& what) {
  if (!a.is_array() || a.empty() || !a[0].is_string()) Refuse(what + " must be a list that starts with its kind");
  std::string kind = a[0].get<std::string>();
  // Starts as an Input event, so the pointer and key branches set only e.input and the others must
  // set e.kind.
  ReplayEvent e;
  using K = engine::InputEvent::Kind;
  auto key = [&](K k) {
    if (a.size() != 2) Refuse(what + " must be [\"" + kind + "\", KEY]");
    e.input = {k, engine::Vec2(0), Word(a[1], "the key of " + what, 64)};
  };
  if (kind == "down") e.input = {K::PointerDown, Point(a, what), {}};
  else if (kind == "move") e.input = {K::PointerMove, Point(a, what), {}};
  else if (kind == "up") e.input = {K::PointerUp, Point(a, what), {}};
  else if (kind == "key-down") key(K::KeyDown);
  else if (kind == "key-up") key(K::KeyUp);
  else if (kind == "ad") {
    if (a.size() != 2) Refuse(what + " must be [\"ad\", OUTCOME]");
    e.kind = ReplayEvent::Kind::Ad;
    e.name = Word(a[1], "the outcome of " + what);
    bool known = false;
    // An outcome missing from AdOutcomes is refused here, at load, and not when playback reaches
    // the frame.
    for (const std::string& outcome : AdOutcomes()) known = known || outcome == e.name;
    if (!known) Refuse(fmt::format("the outcome of {} must be one of {}, not \"{}\"", what, fmt::join(AdOutcomes(), ", "), e.name));
  } else if (kind == "invoke") {
    if (a.size() < 2 || a.size() > 2 + kMostActionArgs) Refuse(what + " must be [\"invoke\", ACTION, ARGS...] with at most 16 arguments");
    e.kind = ReplayEvent::Kind::Invoke;
    e.name = Word(a[1], "the action of " + what);
    for (size_t i = 2; i < a.size(); ++i) e.args.push_back(Word(a[i], "an argument of " + what, kLongestWord, true));
  } else if (kind == "size") {
    if (a.size() != 3) Refuse(what + " must be [\"size\", WIDTH, HEIGHT]");
    e.kind = ReplayEvent::Kind::ScreenSize;
    e.width = static_cast<int>(Whole(a[1], "the width of " + what, 1, kLargestSide));
    e.height = static_cast<int>(Whole(a[2], "the height of " + what, 1, kLargestSide));
  } else {
    Refuse(fmt::format("{} is of no kind a replay holds: \"{}\"", what, kind));
  }
  return e;
}

// Sets `slot` once: a frame lists each of its parts at most once.
template <class T>
void Once(std::optional<T>& slot, T value, const char* key, long long frame) {
  // The slot can be filled already because a frame may be spread over two lines, which share one
  // ReplayFrame.
  if (slot) Refuse(fmt::format("frame {} gives \"{}\" twice", frame, key));
  slot = std::move(value);
}

// Adds one line to its frame. FrameLines can write two lines for a frame, so the same number may
// come again directly, as in 11, 12, 12, 15, but a lower one is refused. lastFrame carries the
// number from call to call.
void ReadFrame(const Json& j, Replay& replay, long long& lastFrame) {
  OnlyKeys(j, {"f", "dt", "gdt", "in", "lt", "t"}, "a frame");
  long long f = Whole(Field(j, "f", "a frame"), "\"f\"", 1, kMostReplayFrames);
  if (f < lastFrame) Refuse(fmt::format("frame {} comes after frame {}", f, lastFrame));
  if (replay.frames.empty() && f != 1) Refuse("the first frame listed must be frame 1");
  lastFrame = f;
  ReplayFrame& frame = replay.frames[f];
  std::string where = fmt::format("frame {}", f);
  // The real time must be above 0, while the game time below may be 0.
  if (auto it = j.find("dt"); it != j.end())
    Once(frame.realSeconds, Finite(*it, "\"dt\" of " + where, 1e-9, kLongestFrameSeconds), "dt", f);
  if (auto it = j.find("gdt"); it != j.end())
    Once(frame.gameSeconds, Finite(*it, "\"gdt\" of " + where, 0, kLongestFrameSeconds), "gdt", f);
  if (auto it = j.find("t"); it != j.end()) Once(frame.trace, HexHash(*it, "\"t\" of " + where), "t", f);
  if (auto it = j.find("in"); it != j.end()) {
    if (!frame.events.empty()) Refuse(fmt::format("frame {} gives \"in\" twice", f));
    int n = 0;
    for (const Json& e : List(*it, "\"in\" of " + where))
      frame.events.push_back(ReadEvent(e, fmt::format("input {} of {}", ++n, where)));
  }
  if (auto it = j.find("lt"); it != j.end()) {
    if (!frame.clockReadings.empty()) Refuse(fmt::format("frame {} gives \"lt\" twice", f));
    for (const Json& t : List(*it, "\"lt\" of " + where)) {
      long long ticks = Whole(t, "a local time of " + where, 0, std::numeric_limits<long long>::max());
      if (!engine::IsValidTicks(ticks)) Refuse(fmt::format("a local time of {} is past the year 9999", where));
      frame.clockReadings.push_back(ticks);
    }
  }
}

// Used by both ParseReplay and ReadReplayEnd. It throws on a bad value, so a caller must catch
// Refusal.
ReplaySummary ReadEnd(const Json& j) {
  const char* what = "\"end\"";
  if (!j.is_object()) Refuse("\"end\" must be an object");
  OnlyKeys(j, {"frames", "score", "merges", "largest", "trace"}, what);
  ReplaySummary s;
  s.frames = Whole(Field(j, "frames", what), "\"frames\" of \"end\"", 0, kMostReplayFrames);
  s.score = static_cast<int>(Whole(Field(j, "score", what), "\"score\" of \"end\"", 0, std::numeric_limits<int>::max()));
  s.merges = static_cast<int>(Whole(Field(j, "merges", what), "\"merges\" of \"end\"", 0, std::numeric_limits<int>::max()));
  s.largest = static_cast<int>(Whole(Field(j, "largest", what), "\"largest\" of \"end\"", 0, 13));
  s.trace = HexHash(Field(j, "trace", what), "\"trace\" of \"end\"");
  return s;
}

}  // namespace

ReplayEvent ReplayEvent::Of(const engine::InputEvent& input) {
  ReplayEvent e;
  e.input = input;
  return e;
}

ReplayEvent ReplayEvent::Ad(const std::string& outcome) {
  ReplayEvent e;
  e.kind = Kind::Ad;
  e.name = outcome;
  return e;
}

ReplayEvent ReplayEvent::Invoke(const std::string& action, const std::vector<std::string>& args) {
  ReplayEvent e;
  e.kind = Kind::Invoke;
  e.name = action;
  e.args = args;
  return e;
}

ReplayEvent ReplayEvent::ScreenSize(int width, int height) {
  ReplayEvent e;
  e.kind = Kind::ScreenSize;
  e.width = width;
  e.height = height;
  return e;
}

std::string Hex(std::uint64_t value) { return fmt::format("{:016x}", value); }

// The JSON type keeps keys in the order they are added, so the line begins with "replay" and equal
// starts give equal text.
std::string StartLine(const ReplayStart& s) {
  Json prefs = Json::array();
  for (const engine::PrefsEntry& e : s.prefs) {
    Json value;
    // A NaN goes out as null, which ReadStart turns back into NaN for a key of type float.
    if (const int* i = std::get_if<int>(&e.value)) value = *i;
    else if (const float* f = std::get_if<float>(&e.value)) value = std::isnan(*f) ? Json() : Number(*f);
    else value = std::get<std::string>(e.value);
    prefs.push_back(Json::array({e.key, TypeName(e.type()), value}));
  }
  Json j = {{"replay", "mergedrop"}, {"format", kReplayFormat}, {"version", s.version}, {"content", s.content},
            {"seed", s.seed}, {"size", Json::array({s.width, s.height})}};
  j["safe_area"] = s.safeArea ? Json::array({Number(s.safeArea->x), Number(s.safeArea->y), Number(s.safeArea->width),
                                             Number(s.safeArea->height)})
                              : Json();
  j["language"] = s.language;
  j["portal"] = s.portal;
  j["prefs"] = prefs;
  // Stored text may hold bytes that are not valid UTF-8; dump would throw on them by default, and
  // replace writes the replacement character instead.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Splits a frame by when its parts are known: "dt" and "in" go on one line, "gdt", "lt" and "t" on
// another. Recorder calls it once before and once after a frame, filling one half each time. A
// half with nothing in it gives no line, so an uneventful frame gives an empty string.
std::string FrameLines(long long frame, const ReplayFrame& d) {
  std::string out;
  if (d.realSeconds || !d.events.empty()) {
    Json j = {{"f", frame}};
    if (d.realSeconds) j["dt"] = Number(*d.realSeconds);
    if (!d.events.empty()) {
      Json in = Json::array();
      for (const ReplayEvent& e : d.events) in.push_back(EventJson(e));
      j["in"] = in;
    }
    out += j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  }
  if (d.gameSeconds || !d.clockReadings.empty() || d.trace) {
    Json j = {{"f", frame}};
    if (d.gameSeconds) j["gdt"] = Number(*d.gameSeconds);
    if (!d.clockReadings.empty()) j["lt"] = d.clockReadings;
    if (d.trace) j["t"] = Hex(*d.trace);
    out += j.dump() + "\n";
  }
  return out;
}

std::string EndLine(const ReplaySummary& s) {
  Json j = {{"end",
             {{"frames", s.frames}, {"score", s.score}, {"merges", s.merges}, {"largest", s.largest}, {"trace", Hex(s.trace)}}}};
  return j.dump() + "\n";
}

// Doubled braces are how fmt prints one: 1234 gives {"fatal": {"frames": 1234}}.
std::string FatalLine(long long frames) { return fmt::format("{{\"fatal\": {{\"frames\": {}}}}}\n", frames); }

// Goes through three stages: until started, a line must be the start; then lines are frames; an
// "end" or "fatal" line sets ended. The replay is cleared first and filled along the way, so after
// a false it holds whatever was read before the refusal and should not be used.
bool ParseReplay(const std::string& text, Replay& replay, std::string& error) {
  replay = Replay();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool started = false, ended = false;
  long long lastFrame = 0;
  try {
    while (std::getline(in, line)) {
      ++number;
      if (ended) Refuse("nothing may follow the last line (\"end\" or \"fatal\")");
      // The false turns off the parser's exceptions, and bad JSON comes back as discarded. A blank
      // line is bad JSON too, so it is refused.
      Json j = Json::parse(line, nullptr, false);
      if (j.is_discarded() || !j.is_object()) Refuse("must be one JSON object");
      if (!started) {
        replay.start = ReadStart(j);
        started = true;
      } else if (j.contains("end")) {
        OnlyKeys(j, {"end"}, "the last line");
        replay.end = ReadEnd(j["end"]);
        replay.frameCount = replay.end->frames;
        ended = true;
      } else if (j.contains("fatal")) {
        OnlyKeys(j, {"fatal"}, "the last line");
        const Json& fatal = j["fatal"];
        if (!fatal.is_object()) Refuse("\"fatal\" must be an object");
        OnlyKeys(fatal, {"frames"}, "\"fatal\"");
        replay.frameCount = Whole(Field(fatal, "frames", "\"fatal\""), "\"frames\" of \"fatal\"", 0, kMostReplayFrames);
        ended = true;
      } else {
        ReadFrame(j, replay, lastFrame);
      }
      if (ended && lastFrame > replay.frameCount)
        Refuse(fmt::format("frame {} is listed, but the run had {} frames", lastFrame, replay.frameCount));
    }
    if (!started) {
      number = 1;
      Refuse("the replay is empty");
    }
    if (!ended) {
      ++number;
      Refuse("the replay stops before its last line (\"end\"): the file is cut short");
    }
    // Frame 1 must be there with a "dt", because later frames may leave it out and take over the
    // last one given. The count test comes first, as frames[1] on the next line would add a
    // missing entry. A run of 0 frames needs neither.
    if (replay.frameCount > 0 && !replay.frames.count(1)) Refuse("frame 1 is not listed");
    if (replay.frameCount > 0 && !replay.frames[1].realSeconds) Refuse("frame 1 gives no \"dt\"");
  } catch (const Refusal& r) {
    error = fmt::format("line {}: {}", number, r.why);
    return false;
  }
  return true;
}

// Looks at the path and size before opening, so an oversized file is turned away without being
// read. The errors leave out the path and fit after it, as in "is larger than 256 MiB".
bool ReadReplay(const std::string& path, Replay& replay, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "is a folder, not a replay file";
    return false;
  }
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot be read";
    return false;
  }
  if (size > kLargestReplayBytes) {
    error = fmt::format("is larger than {} MiB", kLargestReplayBytes >> 20);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), {});
  if (!in.is_open() || in.bad()) {
    error = "cannot be read";
    return false;
  }
  return ParseReplay(text, replay, error);
}

std::optional<ReplaySummary> ReadReplayEnd(const std::string& path) {
  // Far longer than any summary line: a last line that does not fit is none.
  constexpr std::streamoff kLongestEndLine = 4096;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size <= 0) return std::nullopt;
  // One byte more than the longest line, to catch the newline before it: a file of 10000 bytes is
  // read from 10000 - 4096 - 1 = 5903, and one of 4097 bytes or fewer from 0.
  std::streamoff from = std::max<std::streamoff>(0, size - kLongestEndLine - 1);
  std::string tail(static_cast<size_t>(size - from), '\0');
  if (!in.seekg(from) || !in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return std::nullopt;
  // The last line as a line reader sees it: a final newline ends it rather than starting another.
  if (tail.back() == '\n') tail.pop_back();
  size_t start = tail.rfind('\n');
  // With no newline in the tail, the line began before it and is cut off, unless the tail is the
  // whole file.
  if (start == std::string::npos && from > 0) return std::nullopt;
  std::string line = tail.substr(start == std::string::npos ? 0 : start + 1);
  Json j = Json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("end") || j.size() != 1) return std::nullopt;
  try {
    return ReadEnd(j["end"]);
  } catch (const Refusal&) {
    return std::nullopt;
  }
}

std::string SummaryLine(const ReplaySummary& s) {
  return fmt::format("score={} merges={} largest={} frames={}", s.score, s.merges, s.largest, s.frames);
}

}  // namespace app

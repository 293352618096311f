/*
 * Records a run and plays it back against the recording. Recorder listens to inputs and local
 * times, writes a frame's inputs before it runs and its results after, and keeps a summary ready.
 * Playback feeds the recorded events and times to the runtime in the same order and compares what
 * the frames make of them. Both start the trace digest when built, so they have to exist before
 * the first frame runs.
 */
#include "app/ReplayRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/services/LocalRewardedAds.h"
#include "game/content/GameContent.h"
#include "game/economy/ScoreManager.h"
#include "game/field/MergeManager.h"
#include "game/scenes/Actions.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// The local times a replay read, given back in the same order.
class ReplayedClock : public engine::LocalClock {
 public:
  explicit ReplayedClock(std::vector<engine::LocalTicks> readings) : readings_(std::move(readings)) {}
  engine::LocalTicks Now() const override {
    // Reading more than the recording did is a departure the frame's check reports; until then
    // the clock stands at its last reading.
    if (next_ < readings_.size()) return readings_[next_++];
    return readings_.empty() ? *engine::ParseLocalTime(engine::kFreshClockTime) : readings_.back();
  }

 private:
  std::vector<engine::LocalTicks> readings_;
  mutable size_t next_ = 0;
};

// Widened to double, so that two floats that differ also print differently: 1/60 shows as
// 0.01666666753590107.
std::string Seconds(float seconds) { return fmt::format("{}", static_cast<double>(seconds)); }

}  // namespace

std::string GameVersion() { return MERGEDROP_VERSION; }

std::string ContentHash() {
  // Every file under the content folder, by its path inside it, in name order.
  fs::path dir = game::ContentDirectory();
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  // Each call takes the hash so far and carries it on, which is why the files are sorted first.
  // Paths go in with forward slashes, so the separator is the same on each platform.
  std::uint64_t hash = engine::kHashStart;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream read;  // in blocks, not a character at a time
    read << in.rdbuf();
    const std::string text = std::move(read).str();
    // The walk gave `dir / name`, so taking `dir` off needs no look at the disk.
    hash = engine::HashText(file.lexically_relative(dir).generic_string() + '\n', hash);
    // The length marks where a file's text ends, so moving bytes from one file to the next cannot
    // give the same input to the hash.
    hash = engine::HashText(std::to_string(text.size()) + '\n', hash);
    hash = engine::HashText(text, hash);
  }
  return Hex(hash);
}

// The handler holds this, so a tally must stay at its address while subscribed. Types count from 0
// and sizes from 1, hence the + 1: type 6 is reported as 7.
RunTally::RunTally()
    : subscription_(game::MergeManager::onMergeProcessed.Subscribe([this](game::FruitType t, engine::Vec2) {
        ++merges_;
        largest_ = std::max(largest_, static_cast<int>(t) + 1);
      })) {}

ReplaySummary RunTally::Summary(engine::Runtime& runtime, long long frames) const {
  ReplaySummary s;
  s.score = game::ScoreManager::Instance ? game::ScoreManager::Instance->ReturnScore() : 0;
  s.merges = merges_;
  s.largest = largest_;
  s.frames = frames;
  s.trace = runtime.trace().digest();
  return s;
}

// The summary is taken for 0 frames at once, so Text is complete even before the first frame. The
// listeners hold this until the destructor takes them off, so a Recorder must not move or outlive
// the runtime.
Recorder::Recorder(engine::Runtime& runtime, ReplayStart start)
    : runtime_(runtime), text_(StartLine(start)), lastWidth_(start.width), lastHeight_(start.height) {
  runtime_.trace().StartDigest();
  summary_ = tally_.Summary(runtime_, 0);
  runtime_.input().SetListener([this](const engine::InputEvent& e) { pending_.events.push_back(ReplayEvent::Of(e)); });
  runtime_.services().SetClockListener([this](engine::LocalTicks t) { pending_.clockReadings.push_back(t); });
}

Recorder::~Recorder() {
  runtime_.input().SetListener({});
  runtime_.services().SetClockListener({});
}

void Recorder::Note(ReplayEvent event) { pending_.events.push_back(std::move(event)); }

// Counts first, so that the number is ready for both halves of the frame. A size change is found
// by comparison and put after the events already pending.
void Recorder::BeforeFrame(float realSeconds) {
  ++frames_;
  if (int w = engine::Screen::width(), h = engine::Screen::height(); w != lastWidth_ || h != lastHeight_) {
    pending_.events.push_back(ReplayEvent::ScreenSize(w, h));
    lastWidth_ = w;
    lastHeight_ = h;
  }
  // Written before the frame runs, so a fatal error inside it leaves what led to it.
  ReplayFrame before;
  before.events = std::move(pending_.events);
  pending_.events.clear();
  // Only a changed time is written: for 0.016, 0.016 and 0.033 s the second is left out, and
  // playback holds the first.
  if (lastReal_ != realSeconds) before.realSeconds = lastReal_ = realSeconds;
  text_ += FrameLines(frames_, before);
}

// Writes under the number BeforeFrame gave, so it must follow it once per frame. The summary is
// renewed only here; a frame that did not finish is not in it.
void Recorder::AfterFrame() {
  ReplayFrame after;
  float game = runtime_.clock().deltaTime();
  if (lastGame_ != game) after.gameSeconds = lastGame_ = game;
  after.clockReadings = std::move(pending_.clockReadings);
  pending_.clockReadings.clear();
  if (engine::TraceFile::Section section = runtime_.trace().TakeSection(); section.lines > 0) after.trace = section.hash;
  text_ += FrameLines(frames_, after);
  summary_ = tally_.Summary(runtime_, frames_);
}

std::string Recorder::Text() const { return text_ + EndLine(summary_); }

// Joins the readings of all frames into one list; the map gives them by frame number. The clock
// does not know frames, so the listener counts readings for Step to compare.
Playback::Playback(engine::Runtime& runtime, const Replay& replay) : runtime_(runtime), replay_(replay) {
  runtime_.trace().StartDigest();
  std::vector<engine::LocalTicks> readings;
  for (const auto& [f, frame] : replay_.frames) readings.insert(readings.end(), frame.clockReadings.begin(), frame.clockReadings.end());
  runtime_.services().SetClock(std::make_unique<ReplayedClock>(std::move(readings)));
  runtime_.services().SetClockListener([this](engine::LocalTicks) { ++readings_; });
}

Playback::~Playback() { runtime_.services().SetClockListener({}); }

std::string Playback::CheckActions() const {
  for (const auto& [f, frame] : replay_.frames)
    for (const ReplayEvent& e : frame.events)
      if (e.kind == ReplayEvent::Kind::Invoke)
        if (std::string why = game::Actions().Check(e.name, e.args); !why.empty())
          return fmt::format("frame {}: invoke {}: {}", f, e.name, why);
  return {};
}

void Playback::Feed(const ReplayEvent& e) {
  switch (e.kind) {
    case ReplayEvent::Kind::Input: runtime_.input().Feed(e.input); break;
    case ReplayEvent::Kind::Ad:
      if (auto* ads = dynamic_cast<engine::LocalRewardedAds*>(&runtime_.services().ads())) ads->Script(e.name);
      break;
    case ReplayEvent::Kind::Invoke: {
      // A failed action failed when it was recorded too; what it did not do shows in the trace.
      std::string error;
      if (!game::Actions().Invoke(e.name, e.args, error)) engine::Log::Warning("invoke {}: {}", e.name, error);
      break;
    }
    case ReplayEvent::Kind::ScreenSize: engine::Screen::SetSize(e.width, e.height); break;
  }
}

// Tells the time the next Step will use, without moving on.
float Playback::nextSeconds() const {
  auto it = replay_.frames.find(frame_ + 1);
  return it != replay_.frames.end() && it->second.realSeconds ? *it->second.realSeconds : realSeconds_;
}

// Feeds the events, runs the frame, then compares. A frame not listed expects no readings and no
// trace, and keeps the last times.
bool Playback::Step() {
  ++frame_;
  auto it = replay_.frames.find(frame_);
  const ReplayFrame* recorded = it == replay_.frames.end() ? nullptr : &it->second;
  if (recorded) {
    for (const ReplayEvent& e : recorded->events) Feed(e);
    if (recorded->realSeconds) realSeconds_ = *recorded->realSeconds;
    if (recorded->gameSeconds) gameSeconds_ = recorded->gameSeconds;
  }
  readings_ = 0;
  runtime_.RunFrame(realSeconds_);
  engine::TraceFile::Section section = runtime_.trace().TakeSection();
  // The frame a fatal error stopped left nothing of what it made: it is played, not checked.
  if (!replay_.end && frame_ == replay_.frameCount) return true;
  bool traced = recorded && recorded->trace;
  std::uint64_t expected = traced ? *recorded->trace : 0;
  int expectedReadings = recorded ? static_cast<int>(recorded->clockReadings.size()) : 0;
  float game = runtime_.clock().deltaTime();
  // Names only the first difference found, starting with the game time. Floats are compared
  // exactly, because the file stores them exactly.
  if (gameSeconds_ && game != *gameSeconds_)
    departure_ = fmt::format("its game frame time is {} s, the recording's {} s", Seconds(game), Seconds(*gameSeconds_));
  else if (readings_ != expectedReadings)
    departure_ = fmt::format("it read the local time {} times, the recording {}", readings_, expectedReadings);
  else if ((section.lines > 0) != traced || (traced && section.hash != expected))
    departure_ = section.lines == 0 ? "it traced nothing where the recording traced events"
                 : traced           ? "its trace differs from the recording's"
                                    : "it traced events where the recording traced none";
  if (!departure_.empty()) departure_ = fmt::format("frame {}: {}", frame_, departure_);
  return departure_.empty();
}

// Lists all differences, as in "the run ends with score 410 (recorded 402)". A run stopped by a
// fatal error has no summary and gives an empty string, as a match does.
std::string Playback::CheckEnd() const {
  if (!replay_.end) return {};
  ReplaySummary now = Summary(), recorded = *replay_.end;
  std::vector<std::string> differences;
  auto compare = [&](const char* what, long long a, long long b) {
    if (a != b) differences.push_back(fmt::format("{} {} (recorded {})", what, a, b));
  };
  compare("score", now.score, recorded.score);
  compare("merges", now.merges, recorded.merges);
  compare("largest", now.largest, recorded.largest);
  compare("frames", now.frames, recorded.frames);
  if (now.trace != recorded.trace) differences.push_back(fmt::format("trace {} (recorded {})", Hex(now.trace), Hex(recorded.trace)));
  if (differences.empty()) return {};
  return fmt::format("the run ends with {}", fmt::join(differences, ", "));
}

fs::path ReplayFolder(const fs::path& prefsPath) {
  if (prefsPath.empty()) return engine::PrefsStore::DefaultPath().parent_path();
  std::error_code ec;
  // Made absolute because a bare file name has no parent: "prefs.json" would give an empty folder.
  fs::path absolute = fs::absolute(prefsPath, ec);
  return (ec ? prefsPath : absolute).parent_path();
}

// Writes to a file beside the target and renames it, so a failed write leaves the file at path as
// it was. An error in making the folder is left to show when the file cannot be opened.
bool WriteReplayFile(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  fs::path temporary = path;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing writes out what is still buffered, so the test below also catches a full disk.
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, path, ec);
  if (!ec) return true;
  fs::remove(temporary, ec);
  return false;
}

}  // namespace app

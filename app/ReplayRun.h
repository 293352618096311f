#pragma once
// Recording a run into a replay as it goes, and playing a replay back frame by frame, checking
// each frame against the recording. Both sit around Runtime::RunFrame: what a frame is given is
// noted (or fed) before it, what it made is noted (or checked) after it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "engine/core/Event.h"

namespace engine {
class Runtime;
}

namespace app {

// The game's version and a hash of the content files it reads: a replay plays only on both.
std::string GameVersion();
std::string ContentHash();

// Merges and the largest size made, and the score now.
class RunTally {
 public:
  RunTally();
  ReplaySummary Summary(engine::Runtime& runtime, long long frames) const;

 private:
  int merges_ = 0;
  int largest_ = 0;
  engine::Subscription subscription_;
};

class Recorder {
 public:
  // Records the run of `runtime` from now on, which starts as `start` says; the trace digest
  // starts with it.
  Recorder(engine::Runtime& runtime, ReplayStart start);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // What the run is given besides input (an ad outcome, an action), before the next frame.
  void Note(ReplayEvent event);
  void BeforeFrame(float realSeconds);
  void AfterFrame();

  long long frames() const { return frames_; }
  // What the run came to at the end of its last frame.
  const ReplaySummary& summary() const { return summary_; }
  // The whole replay so far, ending with its summary.
  std::string Text() const;
  // The replay so far without its last line: what a fatal error leaves.
  const std::string& partial() const { return text_; }

 private:
  engine::Runtime& runtime_;
  RunTally tally_;
  std::string text_;
  ReplayFrame pending_;
  long long frames_ = 0;
  std::optional<float> lastReal_, lastGame_;
  int lastWidth_ = 0, lastHeight_ = 0;
  ReplaySummary summary_;
};

class Playback {
 public:
  // Readies `runtime` to play `replay`: its clock readings replace the local clock and the
  // trace digest starts. The runtime's store, screen and language are the caller's to set.
  Playback(engine::Runtime& runtime, const Replay& replay);
  ~Playback();
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // Why an action of the replay cannot be played; empty when all can.
  std::string CheckActions() const;
  bool done() const { return frame_ >= replay_.frameCount || !departure_.empty(); }
  long long frame() const { return frame_; }
  // The real frame time of the next frame.
  float nextSeconds() const;
  // Plays the next frame; false when it departs from the recording (departure() says how).
  bool Step();
  const std::string& departure() const { return departure_; }
  // Once every frame is played: how the run's end differs from the recorded one, or empty.
  std::string CheckEnd() const;
  ReplaySummary Summary() const { return tally_.Summary(runtime_, frame_); }

 private:
  void Feed(const ReplayEvent& event);

  engine::Runtime& runtime_;
  const Replay& replay_;
  RunTally tally_;
  long long frame_ = 0;
  float realSeconds_ = 0;
  std::optional<float> gameSeconds_;
  int readings_ = 0;
  std::string departure_;
};

// Where the game keeps its replays: the folder of its store.
std::filesystem::path ReplayFolder(const std::filesystem::path& prefsPath);
// Writes `text` to `path` through a temporary file, so a reader never sees half of it; false
// when it could not.
bool WriteReplayFile(const std::filesystem::path& path, const std::string& text);

}  // namespace app

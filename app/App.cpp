#include "app/App.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "app/Bot.h"
#include "app/FatalReplay.h"
#include "app/GameCommands.h"
#include "app/PieceSheet.h"
#include "app/Replay.h"
#include "app/ReplayRun.h"
#include "app/Scenario.h"
#include "app/StoreCommand.h"
#include "app/WindowModule.h"
#include "backends/null/NullDisplay.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "game/core/GameTypes.h"
#include "game/match/GameManager.h"
#include "game/shell/DailyChallenge.h"
#include "game/scenes/GameScenes.h"

namespace app {

namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
constexpr const char* kWindowSize = "540x960";
// The replay of the player's best match, in the folder of the store.
constexpr const char* kBestMatchFile = "best-match.replay";

// The largest side of a screen, in pixels: what a GPU's textures and SDL's windows hold.
constexpr int kLargestSide = 16384;

struct Options {
  bool headless = false;
  std::string size = "1080x1920";
  std::string safeArea;
  std::string prefsPath;
  std::string legacyPrefsPath;
  std::string language;
  std::string seed = "1";
  std::optional<int> frames;
  std::string script;
  std::string trace;
  std::string screenshot;
  bool bot = false;
  std::optional<int> mode;
  bool portal = false;
  std::string record;
  std::string replay;
  bool daily = false;
  // `verify FILE`: the replay played headless, its summary and date printed.
  bool verify = false;
};

// The whole of `text` as a number of type T.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// "WxH", each side 1 to kLargestSide pixels.
bool ParseSize(std::string_view text, int& w, int& h) {
  size_t x = text.find('x');
  return x != std::string_view::npos && ParseWhole(text.substr(0, x), w) && ParseWhole(text.substr(x + 1), h) &&
         w >= 1 && h >= 1 && w <= kLargestSide && h <= kLargestSide;
}

// "x,y,w,h" in pixels from the screen's lower-left corner, as a notch-free rectangle inside the
// screen.
bool ParseSafeArea(std::string_view text, int screenWidth, int screenHeight, engine::Rect& area) {
  float* parts[] = {&area.x, &area.y, &area.width, &area.height};
  for (float* part : parts) {
    size_t end = part == parts[3] ? text.size() : text.find(',');
    if (end == std::string_view::npos || !ParseWhole(text.substr(0, end), *part) || !std::isfinite(*part)) return false;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return area.x >= 0 && area.y >= 0 && area.width > 0 && area.height > 0 && area.x + area.width <= screenWidth &&
         area.y + area.height <= screenHeight;
}

// The replays kept beside the store, as the menu offers them. Watching the best match ends a run
// in the window, which the app then plays the replay in; other runs only say so.
class KeptReplays : public engine::ReplayShelf {
 public:
  KeptReplays(bool hasBestMatch, std::function<void()> watch) : hasBestMatch_(hasBestMatch), watch_(std::move(watch)) {}
  bool HasBestMatch() const override { return hasBestMatch_; }
  void WatchBestMatch() override {
    if (hasBestMatch_) watch_();
  }
  void BestMatchKept() { hasBestMatch_ = true; }

 private:
  bool hasBestMatch_;
  std::function<void()> watch_;
};

// The running game as scenario commands see it.
class GameRun : public ScenarioContext {
 public:
  GameRun(engine::Runtime& runtime, engine::Display& display) : runtime_(runtime), display_(display) {}

  void RunFrames(int count) override {
    for (int i = 0; i < count && !quit_; ++i) Frame();
  }
  void RunGameSeconds(double seconds) override {
    double until = runtime_.clock().time() + seconds;
    // Frames at real time, so a wait with the clock stopped still ends: twenty times the frames
    // the wait takes at full speed (counted wide: the longest wait's cap is past an int).
    long long cap = static_cast<long long>(seconds * 60 * 20) + 60;
    while (!quit_ && runtime_.clock().time() + 1e-6 < until && cap-- > 0) Frame();
  }
  void Quit() override { quit_ = true; }
  void Fail(const std::string& message) override {
    engine::Log::Error("{}", message);
    failed_ = true;
    quit_ = true;
  }

  bool Frame() {
    if (!display_.PollEvents(runtime_.input())) {
      quit_ = true;
      return false;
    }
    // The game stands still while its window is out of focus or minimised.
    if (display_.paused()) return true;
    float seconds = display_.FrameSeconds();
    if (recorder_) recorder_->BeforeFrame(seconds);
    if (testFault_ && recorder_ && recorder_->frames() == testFault_->frame) Commit(*testFault_);
    runtime_.RunFrame(seconds);
    if (recorder_) {
      recorder_->AfterFrame();
      KeepIfBest();
    }
    return true;
  }

  // From now on every frame is recorded.
  void Record(ReplayStart start) { recorder_.emplace(runtime_, std::move(start)); }
  // Keeps the replay of the best match in `path` from now on: whenever a match is lost with a
  // better score than the one kept there, the replay so far replaces it.
  void KeepBestMatch(std::filesystem::path path, KeptReplays& shelf) {
    bestScore_.reset();
    bestPath_ = std::move(path);
    shelf_ = &shelf;
  }
  void SetTestFault(std::optional<TestFault> fault) { testFault_ = fault; }
  Recorder* recorder() { return recorder_ ? &*recorder_ : nullptr; }
  void Note(const ReplayEvent& event) {
    if (recorder_) recorder_->Note(event);
  }

  bool stopped() const override { return quit_; }
  bool failed() const { return failed_; }
  engine::Runtime& runtime() { return runtime_; }

 private:
  engine::Runtime& runtime_;
  engine::Display& display_;
  void KeepIfBest() {
    game::GameState state = game::GameManager::instance ? game::GameManager::instance->gameState : game::GameState::Menu;
    bool lost = state == game::GameState::Gameover && lastState_ != game::GameState::Gameover;
    lastState_ = state;
    if (!lost || bestPath_.empty()) return;
    int score = recorder_->summary().score;
    // Read at the first loss, not at start: a start then never waits on the kept file.
    if (!bestScore_) bestScore_ = ScoreKept(bestPath_);
    if (score > *bestScore_ && Keep(bestPath_)) {
      bestScore_ = score;
      shelf_->BestMatchKept();
    }
    // The day's best daily match, beside it.
    if (game::DailyChallenge* daily = game::DailyChallenge::Instance; daily && daily->playing()) {
      std::filesystem::path path = bestPath_.parent_path() / ("daily-" + daily->date() + ".replay");
      if (score > ScoreKept(path)) Keep(path);
    }
  }
  bool Keep(const std::filesystem::path& path) {
    if (WriteReplayFile(path, recorder_->Text())) return true;
    engine::Log::Warning("the replay of the match could not be written to {}", path.string());
    return false;
  }
  // The score the replay kept in `path` ends with; 0 for none. Only its last line is read: a
  // full match's replay is long, and the game writes it whole or not at all.
  static int ScoreKept(const std::filesystem::path& path) {
    std::optional<ReplaySummary> end = ReadReplayEnd(path.string());
    return end ? end->score : 0;
  }

  bool quit_ = false;
  bool failed_ = false;
  std::optional<Recorder> recorder_;
  std::optional<TestFault> testFault_;
  std::filesystem::path bestPath_;
  std::optional<int> bestScore_;  // of the kept replay, once read
  KeptReplays* shelf_ = nullptr;
  game::GameState lastState_ = game::GameState::Menu;
};

// Keeps the replay of a fatal error for as long as it lives.
struct FatalReplayGuard {
  FatalReplayGuard(const Recorder& recorder, const std::filesystem::path& path) { KeepFatalReplay(recorder, path); }
  ~FatalReplayGuard() { StopKeepingFatalReplay(); }
  FatalReplayGuard(const FatalReplayGuard&) = delete;
  FatalReplayGuard& operator=(const FatalReplayGuard&) = delete;
};

// Script input is in screenshot pixels (origin top-left); the engine's screen has its origin at
// the bottom-left.
engine::Vec2 ScriptPoint(const std::vector<std::string>& args, int screenHeight) {
  return {ParseFloat(args[0]), static_cast<float>(screenHeight) - ParseFloat(args[1])};
}

// A key the window can report, in its own spelling.
std::string KeyRefusal(const std::string& name) {
  std::string error;
  backends::WindowDevices* devices = WindowDevices(error);
  if (!devices) return "cannot be checked against the window's key names: " + error;
  std::string key = devices->KeyName(name);
  if (key.empty()) return fmt::format("must be a key name (SDL's: Escape, Space, A...), not '{}'", name);
  if (key != name) return fmt::format("must be spelt '{}', not '{}'", key, name);
  return {};
}

// The longest wait whose frames at 60 a second RunFrames can count.
constexpr int kLongestWaitSeconds = kMostFrames / 60;

void RegisterInputCommands(ScenarioCommands& commands, GameRun& run, int screenWidth, int screenHeight) {
  Arg x = Arg::Float(0, screenWidth), y = Arg::Float(0, screenHeight);
  commands.Register("frames", {{Arg::Int(0, kMostFrames)}, "frames N", [](ScenarioContext& c, auto& a) { c.RunFrames(ParseInt(a[0])); }});
  commands.Register("wait", {{Arg::Float(0, kLongestWaitSeconds)}, "wait SECONDS",
                             [](ScenarioContext& c, auto& a) { c.RunGameSeconds(ParseFloat(a[0])); }});
  commands.Register("press", {{x, y}, "press X Y", [&run, screenHeight](ScenarioContext& c, auto& a) {
                                run.runtime().input().PointerDown(ScriptPoint(a, screenHeight));
                                c.RunFrames(1);
                              }});
  commands.Register("move", {{x, y}, "move X Y", [&run, screenHeight](ScenarioContext& c, auto& a) {
                               run.runtime().input().PointerMove(ScriptPoint(a, screenHeight));
                               c.RunFrames(1);
                             }});
  commands.Register("release", {{}, "release", [&run](ScenarioContext& c, auto&) {
                                  auto& in = run.runtime().input();
                                  in.PointerUp(in.pointerPosition());
                                  c.RunFrames(1);
                                }});
  commands.Register("tap", {{x, y}, "tap X Y", [&run, screenHeight](ScenarioContext& c, auto& a) {
                              auto p = ScriptPoint(a, screenHeight);
                              run.runtime().input().PointerDown(p);
                              c.RunFrames(1);
                              run.runtime().input().PointerUp(p);
                              c.RunFrames(1);
                            }});
  commands.Register("wheel", {{x, y, Arg::Int(-100, 100)}, "wheel X Y NOTCHES", [&run, screenHeight](ScenarioContext& c, auto& a) {
                                // Up (positive) shows what lies above.
                                run.runtime().input().PointerMove(ScriptPoint(a, screenHeight));
                                run.runtime().input().Wheel({0, static_cast<float>(ParseInt(a[2]))});
                                c.RunFrames(1);
                              }});
  commands.Register("key", {{Arg::Word(KeyRefusal)}, "key NAME", [&run](ScenarioContext& c, auto& a) {
                              run.runtime().input().KeyDown(a[0]);
                              c.RunFrames(1);
                              run.runtime().input().KeyUp(a[0]);
                              c.RunFrames(1);
                            }});
  commands.Register("quit", {{}, "quit", [](ScenarioContext& c, auto&) { c.Quit(); }});
}

void RegisterScreenshotCommand(ScenarioCommands& commands, engine::Display& display) {
  commands.Register("screenshot", {{Arg::Word()}, "screenshot PATH", [&display](ScenarioContext& c, auto& a) {
                                     if (!display.SaveScreenshot(a[0])) c.Fail("screenshot " + a[0] + " was not saved");
                                   }});
}

// Every command a script may use in a run of a `width` x `height` screen.
void RegisterScriptCommands(ScenarioCommands& commands, GameRun& run, engine::Display& display, int width, int height) {
  RegisterInputCommands(commands, run, width, height);
  RegisterGameCommands(commands, run.runtime(), [&run](const ReplayEvent& e) { run.Note(e); });
  RegisterScreenshotCommand(commands, display);
}

// The game window; null (with the reason told) when there is no display to open it on.
std::unique_ptr<engine::Display> OpenWindow(const Options& o, int width, int height, bool quietWhenTooLarge = false) {
  backends::WindowOptions window;
  window.width = width;
  window.height = height;
  // A scripted or counted run steps at the headless frame time, so a seed repeats its pictures.
  if (o.frames || !o.script.empty()) window.fixedFrameSeconds = kHeadlessFrameSeconds;
  std::string error;
  backends::WindowFailure failure = backends::WindowFailure::Other;
  backends::WindowDevices* devices = WindowDevices(error);
  auto display = devices ? devices->OpenWindow(window, error, &failure) : nullptr;
  if (display || (quietWhenTooLarge && failure == backends::WindowFailure::LargerThanScreen)) return display;
  std::cerr << "mergedrop: cannot open the game window: " << error << ".\n";
  if (failure == backends::WindowFailure::LargerThanScreen)
    std::cerr << "  Pick a --size that fits, or run without a window: mergedrop --headless ...\n";
  else
    std::cerr << "  Run without a window:   mergedrop --headless --frames N   (or --script FILE)\n"
              << "  Or on a virtual screen: xvfb-run -a mergedrop ...\n";
  return nullptr;
}

// The script's text; false with the reason in `error` when it cannot be read.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "is a folder, not a script file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (in) text.assign(std::istreambuf_iterator<char>(in), {});
  if (!in.is_open() || in.bad()) {
    error = "cannot be read";
    return false;
  }
  return true;
}

// Where a run starts, as its replay keeps it: what the runtime holds now.
ReplayStart StartOf(engine::Runtime& runtime, std::uint64_t seed, bool portal) {
  ReplayStart start;
  start.portal = portal;
  start.version = GameVersion();
  start.content = ContentHash();
  start.seed = seed;
  start.width = engine::Screen::width();
  start.height = engine::Screen::height();
  if (engine::Rect area = engine::Screen::safeArea();
      area.x != 0 || area.y != 0 || area.width != static_cast<float>(start.width) || area.height != static_cast<float>(start.height))
    start.safeArea = area;
  if (auto* locale = dynamic_cast<const engine::LocaleLanguage*>(&runtime.services().language())) start.language = locale->locale();
  start.prefs = runtime.prefs().Entries();
  return start;
}

// Plays the replay's frames in the window at their own pace: Space pauses, Right steps one
// frame while paused, + and - double and halve the speed. False when the window was closed.
bool PlayInWindow(engine::Display& display, Playback& playback) {
  using Steady = std::chrono::steady_clock;
  engine::InputState keys;  // the window's own keys: the game hears only the replay
  bool paused = false;
  double speed = 1, budget = 0;
  Steady::time_point last = Steady::now();
  while (!playback.done()) {
    // The window's own size changes are not the game's: it keeps the screen of the recording.
    int width = engine::Screen::width(), height = engine::Screen::height();
    engine::Rect safeArea = engine::Screen::safeArea();
    if (!display.PollEvents(keys)) return false;
    if (engine::Screen::width() != width || engine::Screen::height() != height) {
      engine::Screen::SetSize(width, height);
      engine::Screen::SetSafeArea(safeArea);
    }
    if (keys.KeyPressed("Space")) paused = !paused;
    bool step = paused && keys.KeyPressed("Right");
    if (keys.KeyPressed("+") || keys.KeyPressed("=") || keys.KeyPressed("Keypad +")) speed = std::min(speed * 2, 16.0);
    if (keys.KeyPressed("-") || keys.KeyPressed("Keypad -")) speed = std::max(speed / 2, 1.0 / 16);
    keys.EndFrame();
    Steady::time_point now = Steady::now();
    double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    if (paused) {
      budget = 0;
      if (step) playback.Step();
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // A slow machine falls behind rather than catching up in a burst.
    budget = std::min(budget + elapsed * speed, 0.5);
    int ran = 0;
    while (!playback.done() && budget >= playback.nextSeconds() && ran < 32) {
      budget -= playback.nextSeconds();
      playback.Step();
      ++ran;
    }
    if (ran == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

int RunReplay(const Options& o) {
  std::string path = o.replay == "best" ? (ReplayFolder(o.prefsPath) / kBestMatchFile).string() : o.replay;
  Replay replay;
  if (std::string error; !ReadReplay(path, replay, error)) {
    if (o.replay == "best" && !std::filesystem::exists(path))
      std::cerr << "mergedrop: --replay best: no best match is kept yet (" << path << ")\n";
    else
      std::cerr << "mergedrop: --replay " << path << ": " << error << "\n";
    return 2;
  }
  const ReplayStart& start = replay.start;
  if (start.version != GameVersion()) {
    std::cerr << "mergedrop: " << path << " was recorded by mergedrop " << start.version << "; this is mergedrop "
              << GameVersion() << ", which would not play it the same\n";
    return 2;
  }
  if (std::string content = ContentHash(); start.content != content) {
    std::cerr << "mergedrop: " << path << " was recorded with other content files (" << start.content << ", these are "
              << content << "); it would not play the same\n";
    return 2;
  }

  engine::Runtime runtime(start.seed);
  std::unique_ptr<engine::Display> display;
  if (o.headless) {
    display = std::make_unique<backends::NullDisplay>(kHeadlessFrameSeconds);
  } else {
    Options window = o;
    window.frames = 0;  // paced here, frame by frame, never paused by focus
    // A screen larger than this display's is shown smaller; the game still sees the recorded one.
    std::unique_ptr<engine::Display> opened;
    for (int shrink = 1; !opened && shrink <= 8; shrink *= 2)
      if (start.width / shrink >= 1 && start.height / shrink >= 1)
        opened = OpenWindow(window, start.width / shrink, start.height / shrink, shrink < 8);
    if (!opened) return 1;
    display = std::move(opened);
    std::string audioError;
    if (auto mixer = OpenSound(audioError)) engine::Audio::SetMixer(std::move(mixer));
  }
  // The recorded screen, whatever the window's pixels: the game sees what it saw.
  engine::Screen::SetSize(start.width, start.height);
  if (start.safeArea) engine::Screen::SetSafeArea(*start.safeArea);
  if (!o.trace.empty() && !engine::Trace::Open(o.trace)) return 1;
  // The player's own store is never touched: the replay's starts in memory.
  auto prefs = std::make_unique<engine::PrefsStore>(std::filesystem::path(), engine::PrefsAccess::Memory);
  for (const engine::PrefsEntry& e : start.prefs) {
    if (const int* i = std::get_if<int>(&e.value)) prefs->SetInt(e.key, *i);
    else if (const float* f = std::get_if<float>(&e.value)) prefs->SetFloat(e.key, *f);
    else prefs->SetString(e.key, std::get<std::string>(e.value));
  }
  runtime.SetPrefs(std::move(prefs));
  runtime.services().SetLanguage(std::make_unique<engine::LocaleLanguage>(start.language));
  runtime.SetDrawHook([&display] { display->Present(); });
  game::ContentOverrides overrides;
  if (start.portal) overrides.portalEdition = true;
  if (std::string contentError; !game::RegisterScenes(runtime.scenes(), contentError, overrides)) {
    std::cerr << "mergedrop: " << contentError << "\n";
    return 2;
  }
  Playback playback(runtime, replay);
  if (std::string error = playback.CheckActions(); !error.empty()) {
    std::cerr << "mergedrop: " << path << ": " << error << "\n";
    return 2;
  }
  if (runtime.scenes().HasScene(0)) runtime.scenes().LoadScene(0);
  bool closed = false;
  if (o.headless) {
    while (!playback.done()) playback.Step();
  } else {
    closed = !PlayInWindow(*display, playback);
  }
  engine::Audio::SetMixer(nullptr);
  if (!engine::Trace::Close()) {
    std::cerr << "mergedrop: --trace " << o.trace << " could not be written to the end\n";
    return 1;
  }
  if (!playback.departure().empty()) {
    std::cerr << "mergedrop: " << path << " departs from its recording at " << playback.departure() << "\n";
    return 3;
  }
  if (closed) {
    std::cerr << "mergedrop: the window was closed at frame " << playback.frame() << " of " << replay.frameCount
              << "; the end was not checked\n";
    return 0;
  }
  if (!replay.end) {
    std::cerr << "mergedrop: " << path << " is the replay of a run a fatal error stopped after frame " << replay.frameCount
              << "; it played the same up to there\n";
    return 0;
  }
  if (std::string why = playback.CheckEnd(); !why.empty()) {
    std::cerr << "mergedrop: " << path << " does not come to what it recorded: " << why << "\n";
    return 3;
  }
  if (o.verify) {
    game::DailyChallenge* daily = game::DailyChallenge::Instance;
    std::cout << SummaryLine(playback.Summary()) << " date=" << (daily && daily->playing() ? daily->date() : "none") << std::endl;
  } else {
    std::cout << SummaryLine(playback.Summary()) << std::endl;
  }
  return 0;
}

int RunGame(const Options& o, bool& watchBest) {
  int width = 0, height = 0;
  if (!ParseSize(o.size, width, height)) {
    std::cerr << "mergedrop: --size must look like 1080x1920, each side 1 to " << kLargestSide << " pixels, not '"
              << o.size << "'\n";
    return 2;
  }
  engine::Rect safeArea;
  if (!o.safeArea.empty() && !ParseSafeArea(o.safeArea, width, height, safeArea)) {
    std::cerr << "mergedrop: --safe-area must look like 0,80,1080,1760 (x,y,width,height) and lie inside the "
              << width << "x" << height << " screen, not '" << o.safeArea << "'\n";
    return 2;
  }
  std::uint64_t seed = 0;
  if (!ParseWhole(o.seed, seed)) {
    std::cerr << "mergedrop: --seed must be a whole number from 0 to " << std::numeric_limits<std::uint64_t>::max()
              << ", not '" << o.seed << "'\n";
    return 2;
  }
  if (std::error_code ec; !o.legacyPrefsPath.empty() && !std::filesystem::is_regular_file(o.legacyPrefsPath, ec)) {
    std::cerr << "mergedrop: --legacy-prefs " << o.legacyPrefsPath << " is not a file\n";
    return 2;
  }
  if (o.bot && (o.frames || !o.script.empty())) {
    std::cerr << "mergedrop: --bot plays on its own; it takes no --frames or --script\n";
    return 2;
  }
  if (o.daily && o.mode) {
    std::cerr << "mergedrop: the daily match plays its own mode; --daily takes no --mode\n";
    return 2;
  }
  if (o.mode && !o.bot) {
    std::cerr << "mergedrop: --mode is the mode the bot plays; it needs --bot\n";
    return 2;
  }
  if (o.headless && !o.frames && o.script.empty() && !o.bot) {
    std::cerr << "mergedrop: --headless needs --frames N, --script FILE or --bot\n";
    return 2;
  }
  if (!o.screenshot.empty() && !o.frames) {
    std::cerr << "mergedrop: --screenshot needs --frames N (the frame after which it is taken)\n";
    return 2;
  }
  if (!o.screenshot.empty() && o.headless) {
    std::cerr << "mergedrop: --screenshot needs the window: headless runs draw nothing\n";
    return 2;
  }
  std::optional<TestFault> testFault;
  if (std::string error; !ReadTestFault(testFault, error)) {
    std::cerr << "mergedrop: " << error << "\n";
    return 2;
  }
  if (!o.record.empty() && !o.legacyPrefsPath.empty()) {
    std::cerr << "mergedrop: --record cannot keep what --legacy-prefs imports from outside the store; record without it\n";
    return 2;
  }

  engine::Runtime runtime(seed);
  bool scripted = o.frames || !o.script.empty();
  std::unique_ptr<engine::Display> owned;
  if (o.headless) {
    engine::Screen::SetSize(width, height);
    owned = std::make_unique<backends::NullDisplay>(kHeadlessFrameSeconds);
  } else {
    auto window = OpenWindow(o, width, height);
    if (!window) return 1;
    // The window sets the screen size, in drawable pixels.
    width = engine::Screen::width();
    height = engine::Screen::height();
    owned = std::move(window);
    // The window came from the window module, so its other devices are there too.
    std::string error;
    backends::WindowDevices& devices = *WindowDevices(error);
    // Scripted runs keep the recording mixer, so their traces list the sounds as headless ones do,
    // and never load the sound module.
    if (!scripted) {
      if (auto mixer = OpenSound(error)) engine::Audio::SetMixer(std::move(mixer));
      else engine::Log::Warning("playing without sound: {}", error);
    }
    runtime.services().SetUrls(devices.Browser());
  }
  if (!o.safeArea.empty()) engine::Screen::SetSafeArea(safeArea);
  engine::Display& display = *owned;
  GameRun run(runtime, display);

  ScenarioCommands commands;
  RegisterScriptCommands(commands, run, display, width, height);
  std::vector<ScriptLine> lines;
  if (!o.script.empty()) {
    std::string text, error;
    if (!ReadScript(o.script, text, error)) {
      std::cerr << "mergedrop: --script " << o.script << " " << error << "\n";
      return 2;
    }
    if (!commands.Parse(text, lines, error)) {
      std::cerr << "mergedrop: " << o.script << ": " << error << "\n";
      return 2;
    }
  }
  if (!o.trace.empty() && !engine::Trace::Open(o.trace)) return 1;  // Open has said why

  auto prefs = std::make_unique<engine::PrefsStore>(
      o.prefsPath.empty() ? engine::PrefsStore::DefaultPath() : std::filesystem::path(o.prefsPath), engine::PrefsAccess::Exclusive);
  if (prefs->status() == engine::PrefsStatus::InUse) return 1;
  runtime.SetPrefs(std::move(prefs));
  // A run with its own saved-progress file keeps its analytics and leaderboards beside it.
  engine::UseDeviceServices(runtime.services(),
                            {o.prefsPath.empty() ? std::filesystem::path() : std::filesystem::absolute(o.prefsPath).parent_path(),
                             {}, o.legacyPrefsPath, o.language});
  runtime.SetDrawHook([&display] { display.Present(); });
  game::ContentOverrides overrides;
  if (o.portal) overrides.portalEdition = true;
  if (std::string contentError; !game::RegisterScenes(runtime.scenes(), contentError, overrides)) {
    std::cerr << "mergedrop: " << contentError << "\n";
    return 2;
  }
  run.Record(StartOf(runtime, seed, o.portal));
  std::filesystem::path replays = ReplayFolder(o.prefsPath);
  bool interactive = !o.headless && !scripted && !o.bot;
  auto shelf = std::make_unique<KeptReplays>(std::filesystem::exists(replays / kBestMatchFile), [&run, &watchBest, interactive] {
    if (!interactive) return engine::Log::Info("the best match is played back in the window of a game played by hand");
    watchBest = true;
    run.Quit();
  });
  run.KeepBestMatch(replays / kBestMatchFile, *shelf);
  runtime.services().SetReplays(std::move(shelf));
  run.SetTestFault(testFault);
  FatalReplayGuard fatalReplay(*run.recorder(), FatalReplayPath(replays));
  if (runtime.scenes().HasScene(0)) runtime.scenes().LoadScene(0);

  if (o.daily && !o.bot) {
    // Today's match from the menu's entry, as a player would start it.
    for (int frame = 0; frame < 600 && !run.stopped() && !ClickBlocker(runtime, "DailyButton").empty(); ++frame) run.RunFrames(1);
    if (std::string blocker = ClickBlocker(runtime, "DailyButton"); !blocker.empty()) {
      std::cerr << "mergedrop: --daily: the menu's daily challenge could not be pressed: " << blocker << "\n";
      return 1;
    }
    Click(run, runtime, "DailyButton");
  }
  for (const ScriptLine& line : lines) {
    if (run.stopped()) break;
    commands.Find(line.command)->run(run, line.args);
  }
  int botFailure = 0;
  if (o.bot) {
    BotResult result;
    std::string error;
    switch (PlayMatch(run, runtime, o.mode, o.daily ? "DailyButton" : "PlayButton", result, error)) {
      case BotOutcome::Played: std::cout << Summary(result) << std::endl; break;
      case BotOutcome::NoSuchMode:
        std::cerr << "mergedrop: --mode: " << error << "\n";
        botFailure = 2;
        break;
      case BotOutcome::Unfinished:
        std::cerr << "mergedrop: the bot could not finish its match: " << error << "\n";
        botFailure = 1;
        break;
    }
  }
  if (o.frames) run.RunFrames(*o.frames);
  if (!o.screenshot.empty() && !display.SaveScreenshot(o.screenshot)) run.Fail("screenshot " + o.screenshot + " was not saved");
  while (!o.headless && !scripted && !o.bot && !run.stopped()) run.Frame();
  if (runtime.hasPrefs()) runtime.prefs().Save();
  if (!o.record.empty() && !WriteReplayFile(o.record, run.recorder()->Text())) {
    std::cerr << "mergedrop: --record " << o.record << " could not be written\n";
    return 1;
  }
  engine::Audio::SetMixer(nullptr);  // the sound device closes before the window does
  if (!engine::Trace::Close()) {
    std::cerr << "mergedrop: --trace " << o.trace << " could not be written to the end\n";
    return 1;
  }
  if (botFailure) return botFailure;
  return run.failed() ? 3 : 0;
}

}  // namespace

bool CheckScript(const std::string& text, int width, int height, std::string& error) {
  engine::Runtime runtime;
  backends::NullDisplay display(kHeadlessFrameSeconds);
  GameRun run(runtime, display);
  ScenarioCommands commands;
  RegisterScriptCommands(commands, run, display, width, height);
  std::vector<ScriptLine> lines;
  return commands.Parse(text, lines, error);
}

int Main(int argc, char** argv) {
  CLI::App cli{"mergedrop: drop pieces, merge equal ones, reach the biggest size"};
  cli.set_help_flag("-h,--help", "Show this help");
  Options o;
  cli.add_flag("--headless", o.headless, "Run without a window, at a fixed 1/60 s frame time");
  cli.add_option("--safe-area", o.safeArea, "Safe area x,y,w,h in pixels from the lower-left corner (default: the whole screen)");
  cli.add_option("--size", o.size, "Screen size WxH in pixels (headless default 1080x1920, window 540x960)");
  cli.add_option("--prefs", o.prefsPath, "Path of the saved-progress file");
  cli.add_option("--legacy-prefs", o.legacyPrefsPath, "The earlier edition's Cocos2dxPrefsFile.xml, imported at the first start");
  cli.add_option("--lang", o.language, "Device language code (ja, en, ...) in place of the system locale");
  cli.add_option("--seed", o.seed, "Seed of the random source (0 to 2^64-1), for repeatable runs");
  cli.add_option("--frames", o.frames, "Run this many frames, then exit")->check(CLI::Range(0, kMostFrames));
  cli.add_option("--script", o.script, "Run a scenario script (one command a line)");
  cli.add_option("--trace", o.trace, "Write events, log lines and scene loads as JSON lines");
  cli.add_option("--screenshot", o.screenshot, "Save the frame after --frames N as a PNG");
  cli.add_flag("--bot", o.bot, "Play one match on its own and print: score= merges= largest= frames= time= mode=");
  cli.add_flag("--portal", o.portal, "Run the web-portal edition: every run starts in the portal's mode");
  cli.add_option("--mode", o.mode, "The mode the bot plays (0-based; default the menu's start mode)");
  cli.add_option("--record", o.record, "Write a replay of the run to this file");
  cli.add_flag("--daily", o.daily, "Play today's daily challenge (with --bot, the bot plays it)");
  cli.add_option("--replay", o.replay, "Play a replay file (or 'best', the best match kept) and check it");

  StoreCommandOptions store;
  CLI::App* prefs = cli.add_subcommand("prefs", "Read or change the saved-progress store");
  prefs->add_option("action", store.action, "dump | get KEY | set KEY VALUE")->required()->check(CLI::IsMember({"dump", "get", "set"}));
  prefs->add_option("key", store.key, "Key");
  prefs->add_option("value", store.value, "Value");
  prefs->add_option("--type", store.type, "Type of the value to set")->check(CLI::IsMember({"int", "float", "string"}));
  prefs->add_option("--prefs", o.prefsPath, "Path of the saved-progress file");

  std::string sheetPath;
  CLI::App* sheet = cli.add_subcommand("pieces-sheet", "Save every piece set, thirteen sizes a row, as one PNG");
  sheet->add_option("path", sheetPath, "PNG file to write")->required();

  CLI::App* verify = cli.add_subcommand("verify", "Replay a recording headless and print the score, merges and date it makes");
  verify->add_option("file", o.replay, "The replay file")->required();

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (sheet->parsed()) return WritePieceSheet(sheetPath);
  if (prefs->parsed()) {
    // The file may be named before the subcommand or after it, once.
    if (cli.count("--prefs") + prefs->count("--prefs") > 1) {
      std::cerr << "mergedrop: --prefs is given twice\n";
      return 2;
    }
    store.path = o.prefsPath;
    return RunStoreCommand(store);
  }
  if (verify->parsed()) {
    o.headless = true;
    o.verify = true;
    return RunReplay(o);
  }
  if (cli.count("--replay")) {
    for (const char* own : {"--seed", "--size", "--safe-area", "--lang", "--legacy-prefs", "--script", "--frames", "--bot",
                            "--mode", "--record", "--screenshot", "--portal", "--daily"})
      if (cli.count(own)) {
        std::cerr << "mergedrop: --replay plays the run as it was recorded; it takes no " << own << "\n";
        return 2;
      }
    return RunReplay(o);
  }
  if (!o.headless && cli.count("--size") == 0) o.size = kWindowSize;
  // The menu's "Watch best match" puts the game away, plays the replay, and starts the game again.
  for (;;) {
    bool watchBest = false;
    int code = RunGame(o, watchBest);
    if (!watchBest) return code;
    Options watch = o;
    watch.replay = "best";
    if (RunReplay(watch) == 1) return 1;
  }
}

}  // namespace app

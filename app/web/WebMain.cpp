// The game in a browser page. The page mounts the browser's storage, then starts either the
// game on its canvas, driven by the page's animation frames, or one bot match (for checking the
// browser edition against the desktop one). Page script reaches the game through the functions
// exported here; the page wraps them as window.mergedrop.
#include <emscripten/emscripten.h>
#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "app/Bot.h"
#include "app/GameCommands.h"
#include "app/Scenario.h"
#include "backends/null/NullDisplay.h"
#include "backends/web/WebDisplay.h"
#include "backends/web/WebMixer.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "game/core/GameTypes.h"
#include "game/economy/ScoreManager.h"
#include "game/field/FruitManager.h"
#include "game/field/MergeManager.h"
#include "game/match/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/VexoSdkScript.h"

namespace {

// Where the browser's storage is mounted: the store and the service files live there.
constexpr const char* kStorageFolder = "/data";
constexpr float kBotFrameSeconds = 1.0f / 60.0f;
constexpr int kBotWidth = 1080;
constexpr int kBotHeight = 1920;
// The frames the C++ time per frame is averaged over.
constexpr double kFrameAverageWeight = 1.0 / 60.0;

// Frames as the bot and the page's loop run them: the display's input, then the runtime's frame
// unless the tab is hidden.
class PageRun : public app::ScenarioContext {
 public:
  PageRun(engine::Runtime& runtime, engine::Display& display) : runtime_(runtime), display_(display) {}

  void Frame() {
    display_.PollEvents(runtime_.input());
    if (!display_.paused()) runtime_.RunFrame(display_.FrameSeconds());
  }
  void RunFrames(int count) override {
    for (int i = 0; i < count && !stopped_; ++i) Frame();
  }
  void RunGameSeconds(double seconds) override {
    // Capped at twenty times the frames the wait takes at full speed, as on the desktop.
    double until = runtime_.clock().time() + seconds;
    long long cap = static_cast<long long>(seconds * 60 * 20) + 60;
    while (!stopped_ && runtime_.clock().time() + 1e-6 < until && cap-- > 0) Frame();
  }
  void Quit() override { stopped_ = true; }
  bool stopped() const override { return stopped_; }
  void Fail(const std::string& message) override {
    engine::Log::Error("{}", message);
    stopped_ = true;
  }

 private:
  engine::Runtime& runtime_;
  engine::Display& display_;
  bool stopped_ = false;
};

// The game on the page's canvas, from its start to the page's end.
struct PageGame {
  engine::Runtime runtime{1};
  std::unique_ptr<backends::WebDisplay> display;
  std::unique_ptr<PageRun> run;
  engine::Subscription mergeCount;
  int merges = 0;
  unsigned long long storeWrites = 0;
  double averageFrameMs = 0;
  bool firstFrameShown = false;
};

PageGame* page = nullptr;

// Tells the page what went wrong, in place of the game.
void ShowFailure(const std::string& message) {
  engine::Log::Error("{}", message);
  EM_ASM({ Module.mergedropFailed(UTF8ToString($0)); }, message.c_str());
}

void RunPageFrame() {
  auto start = std::chrono::steady_clock::now();
  page->run->Frame();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  page->averageFrameMs += (ms - page->averageFrameMs) * kFrameAverageWeight;
  if (!page->firstFrameShown) {
    page->firstFrameShown = true;
    EM_ASM({ Module.mergedropFirstFrame(); });
  }
  // The store's file lives in memory; each write of it is copied to the browser's storage.
  unsigned long long writes = page->runtime.prefs().writes();
  if (writes != page->storeWrites) {
    page->storeWrites = writes;
    EM_ASM({ Module.mergedropSyncStorage(); });
  }
}

// A screen point as CSS pixels from the canvas's top-left corner.
nlohmann::json PagePoint(engine::Vec2 screen) {
  double ratio = emscripten_get_device_pixel_ratio();
  return {{"x", screen.x / ratio}, {"y", (static_cast<float>(engine::Screen::height()) - screen.y) / ratio}};
}

// Returned strings stay valid until the next call.
const char* Answer(std::string text) {
  static std::string answer;
  answer = std::move(text);
  return answer.c_str();
}

}  // namespace

extern "C" {

// Starts the game once the browser's storage has been read into the store's folder; `portal`
// 1 or 0 overrides the content's choice of the portal edition, -1 keeps it.
EMSCRIPTEN_KEEPALIVE void mergedrop_start(int storageUnread, int portal) {
  if (page) return;
  page = new PageGame();
  if (storageUnread)
    engine::Log::Warning("the browser's storage could not be read: progress starts afresh and may not be kept");
  std::string error;
  page->display = backends::WebDisplay::Open("#canvas", error);
  if (!page->display) return ShowFailure("mergedrop cannot draw on this page: " + error);
  page->run = std::make_unique<PageRun>(page->runtime, *page->display);
  engine::Audio::SetMixer(std::make_unique<backends::WebMixer>());
  auto prefs = std::make_unique<engine::PrefsStore>(std::filesystem::path(kStorageFolder) / "prefs.db",
                                                    engine::PrefsAccess::Exclusive);
  page->runtime.SetPrefs(std::move(prefs));
  engine::UseDeviceServices(page->runtime.services(), {kStorageFolder, {}, {}, {}});
  page->runtime.SetDrawHook([] { page->display->Present(); });
  game::ContentOverrides overrides;
  if (portal >= 0) overrides.portalEdition = portal == 1;
  if (!game::RegisterScenes(page->runtime.scenes(), error, overrides)) return ShowFailure("mergedrop: " + error);
  page->mergeCount = game::MergeManager::onMergeProcessed.Subscribe([](game::FruitType, engine::Vec2) { ++page->merges; });
  if (page->runtime.scenes().HasScene(0)) page->runtime.scenes().LoadScene(0);
  emscripten_set_main_loop(RunPageFrame, 0, false);
}

// What the page's tests read: the match state, score, best score, merges, frames and the
// average C++ time of a frame.
EMSCRIPTEN_KEEPALIVE const char* mergedrop_state() {
  if (!page || !page->run) return Answer("null");
  engine::Runtime& runtime = page->runtime;
  nlohmann::json state = {
      {"state", game::GameManager::instance ? game::ToString(game::GameManager::instance->gameState) : "none"},
      {"score", game::ScoreManager::Instance ? game::ScoreManager::Instance->ReturnScore() : 0},
      {"bestScore", game::ScoreManager::bestScoreKey.Get()},
      {"merges", page->merges},
      {"frames", runtime.clock().frameCount()},
      {"frameMs", page->averageFrameMs},
      {"paused", page->display->paused()},
  };
  return Answer(state.dump());
}

// Every stored key and its value, as one JSON object: what a reload must find again.
EMSCRIPTEN_KEEPALIVE const char* mergedrop_store() {
  if (!page || !page->run) return Answer("null");
  nlohmann::json entries = nlohmann::json::object();
  for (const engine::PrefsEntry& e : page->runtime.prefs().Entries())
    std::visit([&](const auto& value) { entries[e.key] = value; }, e.value);
  return Answer(entries.dump());
}

// Where a finger presses the named button now, or null when it could not.
EMSCRIPTEN_KEEPALIVE const char* mergedrop_button(const char* name) {
  if (!page || !page->run || !name) return Answer("null");
  std::optional<engine::Vec2> point = app::ButtonPressPoint(page->runtime, name);
  return Answer(point ? PagePoint(*point).dump() : "null");
}

// The dropper's place on the page and whether it takes a drop now, or null without a match.
EMSCRIPTEN_KEEPALIVE const char* mergedrop_dropper() {
  game::FruitManager* field = game::FruitManager::Instance;
  engine::Camera* camera = engine::Camera::main();
  if (!page || !field || !camera) return Answer("null");
  nlohmann::json dropper = PagePoint(engine::Vec2(camera->WorldToScreenPoint(field->transform()->position())));
  dropper["ready"] = field->InputAccepted();
  return Answer(dropper.dump());
}

// A web portal's call into the game: a bridge handler by name, with its reward flag (1 or 0; -1
// where the handler takes none). Empty when it ran, else why it did not.
EMSCRIPTEN_KEEPALIVE const char* mergedrop_portal(const char* handler, int withReward) {
  if (!page || !page->run) return Answer("the game has not started");
  std::optional<bool> reward;
  if (withReward >= 0) reward = withReward == 1;
  return Answer(game::VexoSdkScript::Call(handler ? handler : "", reward));
}

// One bot match from a fresh store, as `mergedrop --headless --bot --seed SEED [--mode MODE]`
// plays it (MODE below 0: the menu's start mode); its summary line, or "error: reason".
EMSCRIPTEN_KEEPALIVE const char* mergedrop_bot(const char* seedText, int mode) {
  if (page) return Answer("error: the bot plays in a page of its own (?bot=SEED), not beside the game");
  std::string text = seedText ? seedText : "";
  std::uint64_t seed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    return Answer(fmt::format("error: the seed must be a whole number from 0 to 2^64-1, not '{}'", text));
  std::error_code removed;
  std::filesystem::remove_all("/tmp/bot", removed);
  std::filesystem::create_directories("/tmp/bot", removed);
  engine::Runtime runtime(seed);
  engine::Screen::SetSize(kBotWidth, kBotHeight);
  backends::NullDisplay display(kBotFrameSeconds);
  PageRun run(runtime, display);
  runtime.SetPrefs(std::make_unique<engine::PrefsStore>("/tmp/bot/prefs.db", engine::PrefsAccess::Exclusive));
  engine::UseDeviceServices(runtime.services(), {"/tmp/bot", {}, {}, {}});
  runtime.SetDrawHook([&display] { display.Present(); });
  std::string error;
  if (!game::RegisterScenes(runtime.scenes(), error)) return Answer("error: " + error);
  if (runtime.scenes().HasScene(0)) runtime.scenes().LoadScene(0);
  app::BotResult result;
  switch (app::PlayMatch(run, runtime, mode >= 0 ? std::optional<int>(mode) : std::nullopt, "PlayButton", result, error)) {
    case app::BotOutcome::Played: return Answer(app::Summary(result));
    case app::BotOutcome::NoSuchMode: return Answer("error: " + error);
    case app::BotOutcome::Unfinished: return Answer("error: the bot could not finish its match: " + error);
  }
  return Answer("error: no outcome");
}
}

int main() {
  // The page mounts the storage and calls mergedrop_start when it has been read.
  EM_ASM({ Module.mergedropMountStorage(UTF8ToString($0)); }, kStorageFolder);
  return 0;
}

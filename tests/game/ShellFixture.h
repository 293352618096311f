#pragma once
// The loader scene and the game scene with its screens, built from the real content, with a
// saved-progress file of its own; helpers to play frames, tap buttons by name and look at panels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/game/ScratchPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/CustomScene.h"
#include "game/scenes/ShellAssets.h"
#include "game/scenes/TaskScene.h"
#include "game/scenes/WorldScene.h"
#include "game/shell/UIManager.h"

namespace game {

class ShellTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // Read and built once for the whole test program.
  static std::shared_ptr<const GameAssets> Assets() {
    static auto assets = std::make_shared<const GameAssets>(LoadGameContent(ContentDirectory()));
    return assets;
  }
  static std::shared_ptr<const ShellAssets> Shell() {
    static auto shell = std::make_shared<const ShellAssets>(
        LoadShellContent(ContentDirectory(), static_cast<int>(Assets()->content.modes.size())), Assets()->art);
    return shell;
  }
  static std::shared_ptr<const TaskAssets> Tasks() {
    static auto tasks = std::make_shared<const TaskAssets>(
        LoadTaskContent(ContentDirectory(), ReportedTaskIds(static_cast<int>(Assets()->content.modes.size()))),
        Assets()->art);
    return tasks;
  }
  static std::shared_ptr<const WorldSource> World() {
    static auto world = std::make_shared<const WorldSource>(LoadWorldContent(ContentDirectory()));
    return world;
  }
  static std::shared_ptr<const CustomAssets> Custom() {
    static auto custom = std::make_shared<const CustomAssets>(LoadCustomContent(ContentDirectory(), Assets()->content), *Assets());
    return custom;
  }

  // `shell` in place of the content's own build settings, for a suite that needs other ones.
  explicit ShellTest(std::shared_ptr<const ShellAssets> shell = Shell()) {
    engine::Log::SetConsoleEnabled(false);
    // A play again asked for by an earlier test whose reload never came.
    UIManager::playOnReload = false;
    runtime.SetPrefs(scratchPrefs.Open());
    RegisterScenes(runtime.scenes(), Assets(), std::move(shell), Tasks(), World(), Custom());
  }
  ~ShellTest() override {
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  // The game scene on its own, as a reload would bring it, and its first frame.
  void LoadGameScene() {
    runtime.scenes().LoadScene(kGameSceneIndex);
    Frames(1);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(kFrame);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  engine::GameObject* Find(const std::string& name) {
    return runtime.scenes().activeScene()->root().FindDescendant(name);
  }
  // A press and a release on the middle of the named control, as a finger would.
  void Tap(const std::string& name) {
    engine::GameObject* control = Find(name);
    ASSERT_NE(control, nullptr) << name;
    Tap(control);
  }
  void Tap(engine::GameObject* control) {
    engine::Vec2 point = control->GetComponent<engine::RectTransform>()->screenRect().center();
    runtime.input().PointerDown(point);
    Frames(1);
    runtime.input().PointerUp(point);
    Frames(1);
  }

  UIManager& ui() { return *UIManager::Instance; }
  engine::GameObject* PanelObject(UIPanels name) {
    for (UIManager::Panel& p : ui().panels)
      if (p.panelName == name) return p.panel;
    return nullptr;
  }
  bool Shown(UIPanels name) { return PanelObject(name)->activeSelf(); }
  float Alpha(UIPanels name) { return PanelObject(name)->GetComponent<engine::CanvasGroup>()->alpha; }

  // Declared first: it outlives the runtime's open store.
  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;

};

}  // namespace game

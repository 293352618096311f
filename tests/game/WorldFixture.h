#pragma once
// The build world as the game builds it, from areas a test writes (objects of chosen costs), with
// a saved-progress file of its own; helpers to hold the reveal button, tap buttons by name and
// read what an area shows and stores.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/game/ScratchPrefs.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/WorldScene.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/UnlockableObjectsManager.h"

namespace game {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // One garden per list of costs, stored as "Manager1", "Manager2"...; a coming-soon area last
  // when asked for.
  static WorldContent Areas(const std::vector<std::vector<int>>& costs, bool comingSoon = false) {
    WorldContent content;
    for (size_t a = 0; a < costs.size(); ++a) {
      WorldAreaContent area;
      area.managerID = "Manager" + std::to_string(a + 1);
      area.name = "Area " + std::to_string(a + 1);
      area.topColor = engine::Color::Hex(0x8fd6ff);
      area.bottomColor = engine::Color::Hex(0x78bf5e);
      float x = -3;
      for (int cost : costs[a]) {
        area.objects.push_back({WorldShape::Bench, cost, {x, -2}, 1.5f, WorldMotion::Sway});
        x += 1.5f;
      }
      content.areas.push_back(area);
    }
    if (comingSoon) {
      WorldAreaContent soon;
      soon.name = "Coming soon";
      soon.place = WorldPlace::Construction;
      content.areas.push_back(soon);
    }
    return content;
  }

  WorldTest() {
    engine::Log::SetConsoleEnabled(false);
    runtime.SetPrefs(scratchPrefs.Open());
  }
  ~WorldTest() override {
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  // The build world made of `content`, loaded with its first area in place and started.
  void Build(WorldContent content) {
    assets_ = std::make_unique<WorldAssets>(std::move(content));
    runtime.scenes().Register(kBuildWorldSceneIndex, kBuildWorldSceneName,
                              [this](engine::Scene& scene) { BuildWorldScene(scene, *assets_); });
    Load();
  }
  // Loads the scene again, as a later visit would.
  void Load() {
    runtime.scenes().LoadScene(kBuildWorldSceneIndex);
    // The first frame places the stored area; the second starts it.
    Frames(2);
  }

  void Frames(int count, float seconds = kFrame) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(seconds);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  engine::GameObject* Find(const std::string& name) { return runtime.scenes().activeScene()->root().FindDescendant(name); }
  engine::Vec2 Middle(const std::string& name) {
    return Find(name)->GetComponent<engine::RectTransform>()->screenRect().center();
  }
  // A finger on the reveal button: the press, `frames` frames with it held (the press's frame
  // counts), and the frame of the release.
  void Press() { runtime.input().PointerDown(Middle("RevealButton")); }
  void Release() {
    runtime.input().PointerUp(Middle("RevealButton"));
    Frames(1);
  }
  void Hold(int frames, float seconds = kFrame) {
    Press();
    Frames(frames, seconds);
    Release();
  }
  // Holds the reveal button until the next object of the area is revealed, and lets go.
  void RevealNext() {
    int next = area().GetNextLockedObjectIndex();
    ASSERT_GE(next, 0);
    Press();
    for (int i = 0; i < 600 && !area().objectUnlockedStatus[static_cast<size_t>(next)]; ++i) Frames(1);
    ASSERT_TRUE(area().objectUnlockedStatus[static_cast<size_t>(next)]);
    Release();
  }
  void Tap(const std::string& name) {
    engine::Vec2 point = Middle(name);
    runtime.input().PointerDown(point);
    Frames(1);
    runtime.input().PointerUp(point);
    Frames(1);
  }

  PrefabManager& sequence() { return *PrefabManager::Instance; }
  // The manager of the area on screen.
  UnlockableObjectsManager& area() {
    return *sequence().currentPrefabInstance->GetComponent<UnlockableObjectsManager>();
  }
  int points() { return PlayerPointsManager::Instance->currentPoints; }
  float hidden(int object) { return area().revealPercentages[static_cast<size_t>(object)]; }
  float Parameter(int object, const char* name) {
    return area().objectMaterials[static_cast<size_t>(object)].front()->GetFloat(name);
  }

  // Declared first: it outlives the runtime's open store.
  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  std::unique_ptr<WorldAssets> assets_;

};

}  // namespace game

#pragma once
// A fresh game scene built from the real content, with its own saved-progress file, and the
// helpers the field suites share: placing pieces, playing frames and recording merges.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/game/ScratchPrefs.h"
#include "game/field/Fruit.h"
#include "game/field/FruitManager.h"
#include "game/field/MergeManager.h"
#include "game/match/GameManager.h"
#include "game/scenes/GameScene.h"

namespace game {

struct MergeRecord {
  FruitType type;
  engine::Vec2 point;
  unsigned long long frame;
};

class GameSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // The content is read and its templates built once for the whole test program.
  static const GameAssets& Assets() {
    static const GameAssets assets(LoadGameContent(ContentDirectory()));
    return assets;
  }

  using SceneBuilder = std::function<void(engine::Scene&)>;

  // `build` makes the game scene: the field's part of it unless a suite needs more.
  explicit GameSceneTest(SceneBuilder build = [](engine::Scene& s) { BuildGameScene(s, Assets()); }) {
    engine::Log::SetConsoleEnabled(false);
    runtime.SetPrefs(scratchPrefs.Open());
    runtime.scenes().Register(kGameSceneIndex, kGameSceneName, std::move(build));
    merges_ = MergeManager::onMergeProcessed.Subscribe([this](FruitType t, engine::Vec2 p) {
      merges.push_back({t, p, engine::Time::frameCount()});
    });
  }
  ~GameSceneTest() override {
    merges_.Reset();
    runtime.scenes().UnloadAll();
    engine::Log::SetConsoleEnabled(true);
  }

  // Loads the scene in the mode given (stored under "Modes" as the menu does) and runs its first
  // frame, which places the first piece in the dropper on the frame after.
  void Load(int mode = 7, bool is3d = false, int frames = 2) {
    runtime.prefs().SetInt("Modes", mode);
    runtime.prefs().SetInt("is3dKey", is3d ? 1 : 0);
    runtime.scenes().LoadScene(kGameSceneIndex);
    Frames(frames);
  }
  void Play() {
    GameManager::instance->SetGameState();
    Frames(1);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(kFrame);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Runs frames until `done` holds or the time runs out; returns whether it held.
  bool FramesUntil(const std::function<bool()>& done, float seconds = 5) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  FruitManager& field() { return *FruitManager::Instance; }
  MergeManager& merger() { return *MergeManager::Instance; }
  // The current mode's template of a size.
  Fruit* TemplateOf(FruitType type) {
    for (Fruit* f : field().fruitPrefabs)
      if (f->fruitType == type) return f;
    return nullptr;
  }
  // A piece of the current set put straight into play at `at`, as if it had been dropped there.
  Fruit* Place(FruitType type, engine::Vec2 at) {
    Fruit* piece = field().GetFruitFromPool(TemplateOf(type), at);
    piece->transform()->SetPosition(engine::Vec3(at, 0.0f));
    piece->transform()->SetRotation(engine::kIdentityRotation);
    piece->activated = true;
    piece->canBeMerged = true;
    piece->EnablePhysics(true);
    return piece;
  }
  float RadiusOf(FruitType type) const { return Assets().content.body.Radius(type); }
  float FloorY() const { return Assets().content.scene.floorY; }

  // Declared first: it outlives the runtime's open store.
  ScratchPrefs scratchPrefs;
  engine::Runtime runtime;
  std::vector<MergeRecord> merges;

 private:
  engine::Subscription merges_;
};

}  // namespace game

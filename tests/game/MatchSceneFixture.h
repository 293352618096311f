#pragma once
// The whole game scene as the app builds it (field, panels and the match's managers), with an
// advertising SDK the test drives, pieces held still where a test puts them, and the match
// states announced.
#include <memory>
#include <string>
#include <vector>

#include "tests/game/FakeAdSdk.h"
#include "tests/game/GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "game/economy/CollectablesManager.h"
#include "game/match/GameoverManager.h"
#include "game/scenes/GamePanels.h"
#include "game/scenes/MatchScene.h"
#include "game/scenes/ShellAssets.h"

namespace game {

class MatchSceneTest : public GameSceneTest {
 protected:
  // `build` makes the scene: the match's managers on the field and panels unless a suite needs more.
  explicit MatchSceneTest(SceneBuilder build = [](engine::Scene& s) {
    const GameField field = BuildGameScene(s, Assets());
    const GameScreens screens = BuildGamePanels(s, field, Assets(), Shell());
    BuildMatchManagers(s, field, screens, Assets());
  })
      : GameSceneTest(std::move(build)) {
    auto fake = std::make_unique<FakeAdSdk>();
    sdk = fake.get();
    runtime.services().SetAds(std::move(fake));
    states_ = GameManager::onGameStateChanged.Subscribe([this](GameState s) { states.push_back(s); });
  }
  ~MatchSceneTest() override { states_.Reset(); }

  static const ShellAssets& Shell() {
    static const ShellAssets shell(LoadShellContent(ContentDirectory(), static_cast<int>(Assets().content.modes.size())),
                                   Assets().art);
    return shell;
  }

  // Loads the scene, starts the match and gets the SDK to hold a loaded ad. The ad manager
  // outlives the scene, and the SDK starts once a run.
  void StartMatch() {
    Load();
    Play();
    if (!sdk->initialized) sdk->FinishInitialize();
    sdk->FinishLoad();
  }

  // A piece in play that stays where it is put: no body, no contacts.
  Fruit* Hold(FruitType type, engine::Vec2 at) {
    Fruit* piece = Place(type, at);
    piece->EnablePhysics(false);
    // Not brought back to life by a revive either.
    piece->activated = false;
    return piece;
  }
  // Moves a held piece so that the bottom of its bounds is `height` above the game-over line.
  void SetBottomAboveLine(Fruit* piece, float height) {
    engine::Transform& t = *piece->transform();
    float half = piece->boundsTransform->localScale().y * 0.5f;
    t.SetPosition(engine::Vec3(t.position().x, detection().deadLineY + height + half, 0));
  }
  // Runs frames until the match is lost or `seconds` have passed; the game time it took, or -1.
  float SecondsUntilLost(float seconds) {
    double start = engine::Time::time();
    bool lost = FramesUntil([this] { return game().gameState == GameState::Gameover; }, seconds);
    return lost ? static_cast<float>(engine::Time::time() - start) : -1.0f;
  }

  GameManager& game() { return *GameManager::instance; }
  GameoverManager& detection() {
    return *engine::FindObject("GameoverManager")->GetComponent<GameoverManager>();
  }
  CollectablesManager& wallet() { return *CollectablesManager::Instance; }

  FakeAdSdk* sdk = nullptr;
  std::vector<GameState> states;

 private:
  engine::Subscription states_;
};

}  // namespace game

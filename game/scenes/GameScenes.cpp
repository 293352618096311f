#include "game/scenes/GameScenes.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/scenes/ContentReader.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {
// Stands in for the loader scene until it exists: opens the game scene on the first frame.
class OpenGameScene : public engine::Behaviour<OpenGameScene> {
 public:
  void Start() override { engine::Scenes().LoadScene(kGameSceneIndex); }
};
}  // namespace

bool RegisterScenes(engine::SceneManager& scenes, std::string& error) {
  std::shared_ptr<const GameAssets> assets;
  try {
    assets = std::make_shared<const GameAssets>(LoadGameContent(ContentDirectory()));
  } catch (const ContentError& e) {
    error = e.what();
    return false;
  }
  scenes.Register(0, "Start", [](engine::Scene& scene) { scene.CreateObject("OpenGameScene")->AddComponent<OpenGameScene>(); });
  scenes.Register(kGameSceneIndex, kGameSceneName, [assets](engine::Scene& scene) { BuildGameScene(scene, *assets); });
  return true;
}

}  // namespace game

#include "game/scenes/GameScenes.h"

#include "game/content/ContentReader.h"
#include "game/scenes/GamePanels.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoaderScene.h"
#include "game/scenes/MatchScene.h"
#include "game/scenes/ModesScene.h"
#include "game/scenes/ShellAssets.h"

namespace game {

bool RegisterScenes(engine::SceneManager& scenes, std::string& error) {
  std::shared_ptr<const GameAssets> assets;
  std::shared_ptr<const ShellAssets> shell;
  try {
    assets = std::make_shared<const GameAssets>(LoadGameContent(ContentDirectory()));
    shell = std::make_shared<const ShellAssets>(
        LoadShellContent(ContentDirectory(), static_cast<int>(assets->content.modes.size())), assets->art);
  } catch (const ContentError& e) {
    error = e.what();
    return false;
  }
  RegisterScenes(scenes, std::move(assets), std::move(shell));
  return true;
}

void RegisterScenes(engine::SceneManager& scenes, std::shared_ptr<const GameAssets> assets,
                    std::shared_ptr<const ShellAssets> shell) {
  scenes.Register(kLoaderSceneIndex, kLoaderSceneName, [shell](engine::Scene& scene) { BuildLoaderScene(scene, *shell); });
  scenes.Register(kGameSceneIndex, kGameSceneName, [assets, shell](engine::Scene& scene) {
    const GameField field = BuildGameScene(scene, *assets);
    const GameScreens screens = BuildGamePanels(scene, field, *assets, *shell);
    BuildMatchManagers(scene, field, screens, *assets);
    const ModeDisplays displays = BuildModesPresentation(scene, field, screens, *assets);
    BuildProgressDisplays(screens, displays);
  });
}

}  // namespace game

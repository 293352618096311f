/*
 * Reads the game's content, turns it into shared assets and registers the three scenes that are
 * built from them. Content errors surface before anything is registered, so a failed start leaves
 * the scene manager as it was. The registered functions share ownership of the assets, so each
 * load of a scene builds new objects from the same pictures and sounds. The build world's assets
 * are the exception to making everything up front: WorldSource holds them back until that scene is
 * built.
 */
#include "game/scenes/GameScenes.h"

#include "game/content/ContentReader.h"
#include "game/scenes/CustomScene.h"
#include "game/scenes/EffectsScene.h"
#include "game/scenes/GamePanels.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoaderScene.h"
#include "game/scenes/MatchScene.h"
#include "game/scenes/ModesScene.h"
#include "game/scenes/RewardScene.h"
#include "game/scenes/ShellAssets.h"
#include "game/scenes/TaskScene.h"
#include "game/scenes/WorldScene.h"

namespace game {

// The game content is read first because the rest is checked against it: the shell and the tasks
// need the number of modes, and the custom set needs the game content itself. The other fields
// start empty and are filled in turn, and an error thrown by any reader passes straight to the
// caller.
LoadedContent LoadContent(const std::filesystem::path& directory) {
  LoadedContent c{LoadGameContent(directory), {}, {}, {}, {}};
  int modeCount = static_cast<int>(c.game.modes.size());
  c.shell = LoadShellContent(directory, modeCount);
  c.tasks = LoadTaskContent(directory, ReportedTaskIds(modeCount));
  c.world = LoadWorldContent(directory);
  c.custom = LoadCustomContent(directory, c.game);
  return c;
}

WorldSource::WorldSource(WorldContent content) : content_(std::move(content)) {}

// Defined here and not in the header, where WorldAssets is only declared: the unique_ptr needs the
// complete type to delete it.
WorldSource::~WorldSource() = default;

const WorldAssets& WorldSource::assets() const {
  // The first call makes the assets and later calls return the same ones, so the reference stays
  // good as long as this source lives. The member is mutable to allow this through a const source.
  if (!assets_) assets_ = std::make_unique<const WorldAssets>(content_);
  return *assets_;
}

bool RegisterScenes(engine::SceneManager& scenes, std::string& error, const ContentOverrides& overrides) {
  std::shared_ptr<const GameAssets> assets;
  std::shared_ptr<const ShellAssets> shell;
  std::shared_ptr<const TaskAssets> tasks;
  std::shared_ptr<const WorldSource> world;
  std::shared_ptr<const CustomAssets> custom;
  try {
    LoadedContent content = LoadContent(ContentDirectory());
    // Tests whether the override is present, not its value, so an override of false also replaces
    // a true in the content. It has to come before the shell content is moved into its assets.
    if (overrides.portalEdition) content.shell.portalEdition = *overrides.portalEdition;
    // Made first, because the shell and task assets paint into its art cache and the custom assets
    // are built from it.
    assets = std::make_shared<const GameAssets>(std::move(content.game));
    shell = std::make_shared<const ShellAssets>(std::move(content.shell), assets->art);
    tasks = std::make_shared<const TaskAssets>(std::move(content.tasks), assets->art);
    world = std::make_shared<const WorldSource>(std::move(content.world));
    custom = std::make_shared<const CustomAssets>(std::move(content.custom), *assets);
  } catch (const ContentError& e) {
    // Only content errors become a message and false. Any other exception leaves this function.
    error = e.what();
    return false;
  }
  RegisterScenes(scenes, std::move(assets), std::move(shell), std::move(tasks), std::move(world), std::move(custom));
  return true;
}

// Each function keeps its own shared pointers, so the caller may drop its copies once this
// returns.
void RegisterScenes(engine::SceneManager& scenes, std::shared_ptr<const GameAssets> assets,
                    std::shared_ptr<const ShellAssets> shell, std::shared_ptr<const TaskAssets> tasks,
                    std::shared_ptr<const WorldSource> world, std::shared_ptr<const CustomAssets> custom) {
  scenes.Register(kLoaderSceneIndex, kLoaderSceneName, [shell](engine::Scene& scene) { BuildLoaderScene(scene, *shell); });
  scenes.Register(kGameSceneIndex, kGameSceneName, [assets, shell, tasks, world, custom](engine::Scene& scene) {
    BuildPortalBridge(scene, shell->content);
    // The field comes before the builders that hang objects on it, and the screens before those
    // that fill or extend them. Further down, the match managers are needed by the effects and the
    // mode displays by the progress displays, so keep this order.
    const GameField field = BuildGameScene(scene, *assets, shell->content.customSetBuilder);
    BuildCustomSet(scene, field, *custom);
    GameScreens screens = BuildGamePanels(scene, field, *assets, *shell);
    const MatchManagers match = BuildMatchManagers(scene, field, screens, *assets);
    BuildMatchRewards(scene, field, screens, assets->art);
    BuildTaskStore(scene, field, screens, *tasks);
    const ModeDisplays displays = BuildModesPresentation(scene, field, screens, *assets);
    BuildProgressDisplays(screens, displays);
    // Takes the world's content and not its assets, so loading the game scene does not trigger the
    // painting of the build world.
    BuildWorldEntry(scene, field, screens, *assets, world->content());
    BuildMatchEffects(scene, field, screens, match, *assets);
  });
  scenes.Register(kBuildWorldSceneIndex, kBuildWorldSceneName, [world](engine::Scene& scene) { BuildWorldScene(scene, world->assets()); });
}

}  // namespace game

#pragma once
// The game's scenes, registered with the engine by build index and name.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/content/CustomContent.h"
#include "game/content/GameContent.h"
#include "game/content/ShellContent.h"
#include "game/content/TaskContent.h"
#include "game/content/WorldContent.h"

namespace game {

struct CustomAssets;
struct GameAssets;
struct ShellAssets;
struct TaskAssets;
struct WorldAssets;

// Every content file the game reads, checked on its own and against the others.
struct LoadedContent {
  GameContent game;
  ShellContent shell;
  std::vector<TaskContent> tasks;
  WorldContent world;
  CustomContent custom;
};

// Reads the content of `directory` and paints nothing. Throws ContentError naming the file, the
// JSON path and the reason.
LoadedContent LoadContent(const std::filesystem::path& directory);

// Switches of one run that the command line (or a web page's address) sets over the content's.
struct ContentOverrides {
  std::optional<bool> portalEdition;
};

// The build world's content, and its assets made the first time the world is built: a run that
// never goes there never paints or synthesises them.
class WorldSource {
 public:
  explicit WorldSource(WorldContent content);
  WorldSource(const WorldSource&) = delete;
  WorldSource& operator=(const WorldSource&) = delete;
  ~WorldSource();

  const WorldContent& content() const { return content_; }
  const WorldAssets& assets() const;

 private:
  WorldContent content_;
  mutable std::unique_ptr<const WorldAssets> assets_;
};

// Reads the content and registers the scenes built from it. False, with a message naming the
// file, the JSON path and the reason, when the content cannot be used.
bool RegisterScenes(engine::SceneManager& scenes, std::string& error, const ContentOverrides& overrides = {});
// The loader scene, the game scene with its screens, tasks and custom set, and the build world, built from
// content already read.
void RegisterScenes(engine::SceneManager& scenes, std::shared_ptr<const GameAssets> assets,
                    std::shared_ptr<const ShellAssets> shell, std::shared_ptr<const TaskAssets> tasks,
                    std::shared_ptr<const WorldSource> world, std::shared_ptr<const CustomAssets> custom);

}  // namespace game

#pragma once
// What the loader scene and the game scene's screens are built from, made once and reused by
// every load: the build settings, the background music and the hammer graphic with its strike.
#include <memory>

#include "engine/core/GameObject.h"
#include "game/art/ArtCache.h"
#include "game/content/ShellContent.h"

namespace engine {
class AnimatorController;
class AudioClip;
}  // namespace engine

namespace game {

struct ShellAssets {
  // The hammer's picture is painted into `art`, the game's assets' cache.
  ShellAssets(ShellContent loaded, art::ArtCache& art);
  ShellAssets(const ShellAssets&) = delete;
  ShellAssets& operator=(const ShellAssets&) = delete;

  ShellContent content;
  std::shared_ptr<const engine::AudioClip> music;
  std::shared_ptr<const engine::AnimatorController> hammerStrike;
  // A UI rectangle that plays its strike by itself and reports the end to the hammer booster.
  std::unique_ptr<engine::GameObject> hammer;
};

}  // namespace game

#pragma once
// The scenes of the build, by index and name, as the loader and the menus load them.

namespace game {

inline constexpr int kLoaderSceneIndex = 0;
inline constexpr const char* kLoaderSceneName = "Loader";
inline constexpr int kGameSceneIndex = 1;
inline constexpr const char* kGameSceneName = "WobbinsScene";
inline constexpr int kBuildWorldSceneIndex = 2;
inline constexpr const char* kBuildWorldSceneName = "BuildWorld";

}  // namespace game

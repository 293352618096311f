#pragma once
// Settings of the build that the loader and the menus use (content/shell.json): the mode every
// run starts in, and the web pages the menu opens.
#include <filesystem>
#include <string>

namespace game {

struct ShellContent {
  int modestart = 7;
  std::string privacyPolicyUrl;
  std::string promotedGameUrl;
};

// Reads shell.json from `directory`; `modeCount` bounds the start mode. Throws ContentError
// naming the file, the JSON path and the reason.
ShellContent LoadShellContent(const std::filesystem::path& directory, int modeCount);

}  // namespace game

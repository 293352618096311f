#pragma once
// Settings of the build that the loader and the menus use (content/shell.json): the mode every
// run starts in, the web pages the menu opens, which import of the earlier edition runs, and
// whether this is the web-portal edition.
#include <filesystem>
#include <string>

namespace game {

// Which builder of the player's own set the game scene holds: the full one with its catalogue,
// ads and milestones, or the simple one where each size offers its own characters for coins.
// Both store under the same keys, so a scene has one or the other.
enum class CustomSetBuilder { Full, Simple };

struct ShellContent {
  int modestart = 7;
  // The diagnostic import of the earlier edition's progress, at every start and shown on screen,
  // in place of the once-only one.
  bool legacyImportDiagnostic = false;
  // The web-portal edition: every run starts in the portal's mode.
  bool portalEdition = false;
  CustomSetBuilder customSetBuilder = CustomSetBuilder::Full;
  std::string privacyPolicyUrl;
  std::string promotedGameUrl;
};

struct ContentFiles;

// Reads shell.json from `files`, touching nothing else; `modeCount` bounds the start mode.
// Throws ContentError naming the file, the JSON path and the reason.
ShellContent ReadShellContent(const ContentFiles& files, int modeCount);

// The same from shell.json in `directory`.
ShellContent LoadShellContent(const std::filesystem::path& directory, int modeCount);

}  // namespace game

/*
 * Reads the build's shell settings from shell.json into a ShellContent. The start mode is checked
 * against the number of modes, so the caller has to know that count beforehand. Optional keys fall
 * back to defaults; the start mode and both web addresses must be present.
 */
#include "game/content/ShellContent.h"

#include "engine/services/UrlOpener.h"
#include "game/content/ContentReader.h"

namespace game {

namespace {
std::string WebAddress(const ContentNode& node) {
  std::string url = node.String();
  if (!engine::IsWebAddress(url)) node.Fail(Shown(url) + " is not a web address (http or https)");
  return url;
}
CustomSetBuilder Builder(const ContentNode& node) {
  std::string name = node.String();
  if (name == "full") return CustomSetBuilder::Full;
  if (name == "simple") return CustomSetBuilder::Simple;
  // Fail does not return, so no value is needed after it.
  node.Fail(Shown(name) + " is no custom set builder (full or simple)");
}
}  // namespace

ShellContent ReadShellContent(const ContentFiles& files, int modeCount) {
  ShellContent c;
  files.Read("shell.json", [&](const ContentNode& root) {
    root.Object({"modestart", "legacyImportDiagnostic", "portalEdition", "customSetBuilder", "privacyPolicyUrl", "promotedGameUrl"});
    // Modes count from 0: with 18 of them, 17 is the last one accepted.
    c.modestart = root["modestart"].Int(0, modeCount - 1);
    c.legacyImportDiagnostic = root.Bool("legacyImportDiagnostic", false);
    c.portalEdition = root.Bool("portalEdition", false);
    // Without the key the struct's own default, the full builder, stays.
    if (root.Has("customSetBuilder")) c.customSetBuilder = Builder(root["customSetBuilder"]);
    c.privacyPolicyUrl = WebAddress(root["privacyPolicyUrl"]);
    c.promotedGameUrl = WebAddress(root["promotedGameUrl"]);
  });
  return c;
}

ShellContent LoadShellContent(const std::filesystem::path& directory, int modeCount) {
  return ReadShellContent(ContentFiles::FromDirectory(directory, {"shell.json"}), modeCount);
}

}  // namespace game

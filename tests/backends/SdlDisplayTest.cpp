#include "backends/sdl/SdlDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/backends/DisplayKeeper.h"
#include "tests/engine/CoreFixture.h"

namespace backends {
namespace {

std::optional<std::string> ComposeFile() {
  const char* value = std::getenv("XCOMPOSEFILE");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// The window opens its input method without a compose table, and the player's own setting, or
// its absence, is what every later process of theirs (the browser the game opens) still sees.
class SdlDisplayTest : public engine::CoreTest {};

TEST_F(SdlDisplayTest, OpeningTheWindowLeavesThePlayersComposeSettingAsItWas) {
  if (!KeepDriversLoaded()) GTEST_SKIP() << "no display to open a window on";
  WindowOptions options;
  options.width = 8;
  options.height = 8;
  options.hidden = true;
  options.allowOffscreen = true;
  std::optional<std::string> before = ComposeFile();
  for (std::optional<std::string> own : {std::optional<std::string>("/home/player/.XCompose"), std::optional<std::string>()}) {
    if (own) setenv("XCOMPOSEFILE", own->c_str(), 1);
    else unsetenv("XCOMPOSEFILE");
    std::string error;
    auto display = SdlDisplay::Open(options, error);
    ASSERT_NE(display, nullptr) << error;
    EXPECT_EQ(ComposeFile(), own);
  }
  if (before) setenv("XCOMPOSEFILE", before->c_str(), 1);
  else unsetenv("XCOMPOSEFILE");
}

}  // namespace
}  // namespace backends

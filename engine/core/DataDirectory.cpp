/*
 * Works out the per-user data path from the environment; it only builds the path and creates
 * nothing on disk.
 */
#include "engine/core/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace {
std::filesystem::path HomeDirectory() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to the password database, and a missing entry there to the
  // current directory.
  if (home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : ".";
}
}  // namespace

std::filesystem::path DataDirectory() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // The XDG rules say a relative value is to be ignored.
  const std::filesystem::path base = dataHome && std::filesystem::path(dataHome).is_absolute()
                                         ? std::filesystem::path(dataHome)
                                         : HomeDirectory() / ".local" / "share";
  return base / "mergedrop";
}

}  // namespace engine

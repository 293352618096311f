#pragma once
// `mergedrop prefs dump|get KEY|set KEY VALUE --type T [--prefs PATH]`.
#include <string>

namespace app {

struct StoreCommandOptions {
  std::string action;
  std::string key;
  std::string value;
  std::string type;
  std::string path;
};

int RunStoreCommand(const StoreCommandOptions& options);

}  // namespace app

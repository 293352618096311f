#pragma once
// Key names as the window reports them (SDL's names: "Escape", "Space", "A"...).
#include <string>

namespace backends {

// SDL's own spelling of the key called `name` (any case), so "escape" gives "Escape"; empty
// when there is no such key.
std::string KeyName(const std::string& name);

}  // namespace backends

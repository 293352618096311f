#pragma once
// Numbers read from text: the whole word, in std::from_chars's grammar (no leading space or
// '+', no hex), alike on every platform.
#include <string_view>

namespace engine {

bool ParseWholeFloat(std::string_view text, float& value);

}  // namespace engine

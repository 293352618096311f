#include "engine/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace engine {

bool ParseWholeFloat(std::string_view text, float& value) {
#ifdef __EMSCRIPTEN__
  // The browser toolchain's std::from_chars reads whole numbers only: strtof (the C locale, the
  // only one the game runs in) held to from_chars's grammar.
  if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\v\f\rxX") != std::string_view::npos) return false;
  std::string word(text);
  char* end = nullptr;
  errno = 0;
  float parsed = std::strtof(word.c_str(), &end);
  if (end != word.c_str() + word.size() || errno == ERANGE) return false;
  value = parsed;
  return true;
#else
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
#endif
}

}  // namespace engine

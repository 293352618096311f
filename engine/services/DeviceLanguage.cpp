/*
 * Turns a locale name into one of the languages of the enum. EnvironmentLocale picks the name
 * through a lookup the caller supplies, and LanguageFromLocale cuts it down to its language code
 * and searches a small table for it.
 */
#include "engine/services/DeviceLanguage.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {
// ISO 639-1 codes.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 11> kLanguageCodes{{
    {"zh", SystemLanguage::Chinese},
    {"en", SystemLanguage::English},
    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},
    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
    {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},
    {"es", SystemLanguage::Spanish},
}};
}  // namespace

const char* ToString(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Unknown: return "Unknown";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::English: return "English";
    case SystemLanguage::French: return "French";
    case SystemLanguage::German: return "German";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::Romanian: return "Romanian";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Spanish: return "Spanish";
  }
  return "Unknown";
}

// Without a separator the whole text is the code. "pt_BR.UTF-8" is cut to "pt" and gives
// Portuguese; "C" becomes "c", which matches no entry.
SystemLanguage LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], or a tag language[-region]
  const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
  std::string code;
  // tolower is undefined for negative values other than EOF, and bytes above 127 are negative
  // where char is signed, hence the cast.
  for (char c : language) code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [known, value] : kLanguageCodes)
    if (code == known) return value;
  return SystemLanguage::Unknown;
}

std::string LocaleLanguage::EnvironmentLocale(const EnvLookup& lookup) {
  // The order is the precedence: LC_ALL overrides the other two, and LANG is the fallback.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(name);
    // Null is tested before the first character is read.
    if (value && *value) return value;
  }
  return "";
}

}  // namespace engine

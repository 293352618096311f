#pragma once
// The language the device is set to.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
  Unknown,
  Chinese,
  English,
  French,
  German,
  Italian,
  Japanese,
  Korean,
  Portuguese,
  Romanian,
  Russian,
  Spanish,
};

const char* ToString(SystemLanguage language);

// The language of a POSIX locale name or a language tag: "ja_JP.UTF-8", "ja-JP", "ja" and
// "JA" give Japanese; "", "C", "POSIX" and languages not listed above give Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);

class DeviceLanguage {
 public:
  virtual ~DeviceLanguage() = default;
  virtual SystemLanguage systemLanguage() const = 0;
};

// The language of a locale name given once: the environment's, or a --lang override.
class LocaleLanguage : public DeviceLanguage {
 public:
  explicit LocaleLanguage(std::string locale) : locale_(std::move(locale)), language_(LanguageFromLocale(locale_)) {}

  using EnvLookup = std::function<const char*(const char* name)>;
  // The locale that decides the language of messages: the first of LC_ALL, LC_MESSAGES and LANG
  // that is set and not empty.
  static std::string EnvironmentLocale(const EnvLookup& lookup);

  SystemLanguage systemLanguage() const override { return language_; }
  const std::string& locale() const { return locale_; }

 private:
  std::string locale_;
  SystemLanguage language_;
};

}  // namespace engine

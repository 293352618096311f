// The earlier edition's preferences file, as any bytes: every read gives a value or its default
// with a reason; nothing may abort, hang, expand without bound or trip a sanitizer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/SharedPrefsXmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("mergedrop-legacy-fuzz-" + std::to_string(::getpid())) /
      "Cocos2dxPrefsFile.xml";
  static const bool ready = [] {
    engine::Log::SetConsoleEnabled(false);
    std::filesystem::create_directories(file.parent_path());
    return true;
  }();
  (void)ready;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::SharedPrefsXmlReader reader(file);
  for (const char* key : {"SettingsJS", "PTP_Scores", "firstTimeKey"}) reader.GetString("Cocos2dxPrefsFile", key, "{}");
  return 0;
}

// The earlier edition's import as a whole, from any preferences file: the XML, the settings
// record in it and the scores record. Both importers run to their end, writing what they
// accept; nothing may abort, hang, expand without bound or trip a sanitizer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/services/SharedPrefsXmlReader.h"
#include "engine/ui/Text.h"
#include "game/legacy/BuildboxImporter.h"
#include "game/legacy/BuildboxImporterOfData.h"

namespace {

struct ImportRun {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mergedrop-legacy-import-fuzz-" + std::to_string(::getpid()));
  std::filesystem::path file = dir / "Cocos2dxPrefsFile.xml";
  engine::Runtime runtime;

  ImportRun() {
    engine::Log::SetConsoleEnabled(false);
    std::filesystem::create_directories(dir);
    runtime.SetPrefs(std::make_unique<engine::PrefsStore>(dir / "prefs.db"));
    runtime.scenes().Register(0, "Import", [](engine::Scene& scene) {
      scene.CreateObject("BuildboxImporter")->AddComponent<game::BuildboxImporter>();
      auto* diagnostic = scene.CreateObject("BuildboxImporterOfData")->AddComponent<game::BuildboxImporterOfData>();
      diagnostic->infoText = scene.CreateObject("Info")->AddComponent<engine::Text>();
    });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ImportRun run;
  {
    std::ofstream out(run.file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // A fresh installation each time, so the once-only import runs too.
  run.runtime.prefs().DeleteAll();
  run.runtime.services().SetLegacyPrefs(std::make_unique<engine::SharedPrefsXmlReader>(run.file));
  run.runtime.scenes().LoadScene(0);
  run.runtime.RunFrame(1.0f / 60.0f);
  run.runtime.scenes().UnloadAll();
  return 0;
}

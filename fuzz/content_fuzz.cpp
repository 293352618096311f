// The content reader against any bytes in any one of its files: every input either loads or is
// refused with a ContentError; nothing else may escape, abort or trip a sanitizer.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/content/ContentReader.h"
#include "game/scenes/GameScenes.h"

namespace {

namespace fs = std::filesystem;

// A private copy of the shipped content; each input replaces one of its files.
struct ContentCopy {
  fs::path dir;
  std::vector<fs::path> files;

  ContentCopy() {
    engine::Log::SetConsoleEnabled(false);
    dir = fs::temp_directory_path() / ("mergedrop-content-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(MERGEDROP_CONTENT_DIR, dir, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
  }
  ~ContentCopy() { fs::remove_all(dir); }
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const char* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

}  // namespace

// The first byte picks the file (in name order), the rest is its new text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ContentCopy copy;
  if (size == 0 || copy.files.empty()) return 0;
  const fs::path& file = copy.files[data[0] % copy.files.size()];
  const std::string original = ReadAll(file);
  WriteAll(file, reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    game::LoadContent(copy.dir);
  } catch (const game::ContentError&) {
  }
  WriteAll(file, original.data(), original.size());
  return 0;
}

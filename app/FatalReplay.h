#pragma once
// A replay beside every crash: while a run is recorded, a fatal error (a failed assertion, a
// sanitizer's report, an uncaught exception, a fatal signal) writes the replay so far to a file
// chosen at the start and says where, so the fault can be played again under a debugger.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

class Recorder;

// From now until StopKeepingFatalReplay, a fatal error writes `recorder`'s replay to `path`.
void KeepFatalReplay(const Recorder& recorder, const std::filesystem::path& path);
void StopKeepingFatalReplay();

// The file a fatal error of a run started now writes in `folder`: crash-YYYYMMDD-HHMMSS-PID.replay.
std::filesystem::path FatalReplayPath(const std::filesystem::path& folder);

// A fault the tests ask for through MERGEDROP_TEST_FAULT=KIND@FRAME (KIND abort, segv or
// throw), to show that the crash path writes its replay.
struct TestFault {
  enum class Kind { Abort, Segv, Throw };
  Kind kind = Kind::Abort;
  long long frame = 0;
};
// Empty when the variable is not set; false with the reason in `error` when it is malformed.
bool ReadTestFault(std::optional<TestFault>& fault, std::string& error);
// Commits the fault.
[[noreturn]] void Commit(const TestFault& fault);

}  // namespace app

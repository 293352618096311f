/*
 * Saves a recorder's replay when the process dies. KeepFatalReplay fixes the output path,
 * publishes the recorder and then installs signal, terminate and sanitizer hooks; they all lead to
 * WriteFatalReplay, which writes the recorder's partial text and a closing line with the frame
 * count. StopKeepingFatalReplay puts the earlier handlers back and has to run before the recorder
 * is destroyed, since a plain pointer to it is kept. ReadTestFault and Commit turn an environment
 * variable into a deliberate fault.
 */
#include "app/FatalReplay.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "app/ReplayRun.h"

// Sanitizer runtimes call this before they end the process; absent from a build without them.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace app {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Not owned; non-null means the hooks are armed.
const Recorder* g_recorder = nullptr;
// Chosen before any fault, since nothing may be allocated once one happens.
char g_path[4096];
// One death can reach the writer twice: std::abort in OnTerminate raises SIGABRT. The first caller
// sets this and later ones return.
std::atomic<bool> g_written{false};
// Parallel to kFatalSignals: entry i holds the earlier action of signal i.
struct sigaction g_previous[std::size(kFatalSignals)];
std::terminate_handler g_previousTerminate = nullptr;

// write may take part of the text, so the rest is offered again; an error or a zero count ends the
// attempt.
void Put(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

// Only what a signal handler may do: open, write, close.
void WriteFatalReplay() {
  if (!g_recorder || g_written.exchange(true)) return;
  int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Put(2, "mergedrop: the replay of this run could not be written to ");
    Put(2, g_path);
    Put(2, "\n");
    return;
  }
  Put(fd, g_recorder->partial());
  // A 64-bit count needs at most 20 characters, so the conversion fits.
  char number[24];
  auto [end, ec] = std::to_chars(number, number + sizeof number, g_recorder->frames());
  (void)ec;
  // After 120 frames the line reads {"fatal": {"frames": 120}}.
  Put(fd, "{\"fatal\": {\"frames\": ");
  Put(fd, std::string_view(number, static_cast<size_t>(end - number)));
  Put(fd, "}}\n");
  ::close(fd);
  Put(2, "mergedrop: stopped by a fatal error; the replay of this run is in ");
  Put(2, g_path);
  Put(2, "\n");
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
  WriteFatalReplay();
  // The handler that was there before takes over: a fault happens again when the instruction
  // is retried, a signal sent from outside is sent again.
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
  // A positive si_code marks a fault raised by the kernel, which recurs on return. A sent signal
  // would be lost, so it is raised again; SA_NODEFER lets it arrive at once.
  if (info->si_code <= 0 || signal == SIGABRT) raise(signal);
}

void OnTerminate() {
  WriteFatalReplay();
  if (g_previousTerminate) g_previousTerminate();
  // Reached when there is no earlier handler or it returned.
  std::abort();
}

}  // namespace

void KeepFatalReplay(const Recorder& recorder, const std::filesystem::path& path) {
  std::string text = path.string();
  // The terminator needs a byte, so 4095 is the longest length accepted.
  if (text.size() >= sizeof g_path) return;  // a path that long gets no replay
  text.copy(g_path, text.size());
  g_path[text.size()] = '\0';
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Set after the path and before the handlers, so a handler that runs finds both ready.
  g_recorder = &recorder;
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &action, &g_previous[i]);
  g_previousTerminate = std::set_terminate(OnTerminate);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(WriteFatalReplay);
}

void StopKeepingFatalReplay() {
  // Without a matching Keep there are no saved handlers to restore.
  if (!g_recorder) return;
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &g_previous[i], nullptr);
  std::set_terminate(g_previousTerminate);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
  g_recorder = nullptr;
}

std::filesystem::path FatalReplayPath(const std::filesystem::path& folder) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // The process id keeps apart two runs started in the same second.
  return folder / ("crash-" + std::string(stamp) + "-" + std::to_string(::getpid()) + ".replay");
}

bool ReadTestFault(std::optional<TestFault>& fault, std::string& error) {
  fault.reset();
  const char* value = std::getenv("MERGEDROP_TEST_FAULT");
  if (!value || !*value) return true;
  std::string_view text(value);
  size_t at = text.find('@');
  std::string_view kind = text.substr(0, at);
  TestFault f;
  long long frame = 0;
  std::string_view number = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
  // For segv@120 the kind is segv and the frame 120. Without an @ the number is empty and fails to
  // parse; 12x leaves a rest, and 0 is below the first frame.
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), frame);
  bool whole = ec == std::errc() && end == number.data() + number.size() && frame >= 1;
  if (kind == "abort") f.kind = TestFault::Kind::Abort;
  else if (kind == "segv") f.kind = TestFault::Kind::Segv;
  else if (kind == "throw") f.kind = TestFault::Kind::Throw;
  else whole = false;
  if (!whole) {
    error = "MERGEDROP_TEST_FAULT must be abort@FRAME, segv@FRAME or throw@FRAME with FRAME from 1, not '" + std::string(text) + "'";
    return false;
  }
  f.frame = frame;
  fault = f;
  return true;
}

void Commit(const TestFault& fault) {
  switch (fault.kind) {
    case TestFault::Kind::Abort: std::abort();
    case TestFault::Kind::Segv: raise(SIGSEGV); break;
    case TestFault::Kind::Throw: throw std::runtime_error("the fault MERGEDROP_TEST_FAULT asked for");
  }
  // raise can return, so this keeps the noreturn promise.
  std::abort();
}

}  // namespace app

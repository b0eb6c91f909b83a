#include "platform/runtime.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "platform/dos.h"

int ExitCode = 0;
const void* ErrorAddr = nullptr;

namespace {

ExitProcedure exit_proc = nullptr;
// Set by the signal handlers; nothing else happens inside them.
volatile std::sig_atomic_t termination_signal = 0;
// Whether a program body is running, so that a signal may end it.
bool body_running = false;

// Never destroyed, so that the last-resort removal at exit() still finds it.
std::vector<std::string>& TempFiles() {
  static auto* files = new std::vector<std::string>;
  return *files;
}

void RemoveTempFiles() {
  for (const std::string& path : TempFiles()) unlink(path.c_str());
  TempFiles().clear();
}

void OnTerminationSignal(int signo) {
  if (termination_signal != 0) {
    // A second signal while the first waits for the program: end at once.
    std::signal(signo, SIG_DFL);
    std::raise(signo);
    return;
  }
  termination_signal = signo;
}

struct SavedSignals {
  struct sigaction interrupt, terminate, hangup, pipe;
};

SavedSignals InstallSignalHandlers() {
  SavedSignals saved{};
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &saved.interrupt);
  sigaction(SIGTERM, &action, &saved.terminate);
  // A closed terminal ends the program the same way.
  sigaction(SIGHUP, &action, &saved.hangup);
  // A closed standard output must not kill the program before it cleans up.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &saved.pipe);
  return saved;
}

void RestoreSignalHandlers(const SavedSignals& saved) {
  sigaction(SIGINT, &saved.interrupt, nullptr);
  sigaction(SIGTERM, &saved.terminate, nullptr);
  sigaction(SIGHUP, &saved.hangup, nullptr);
  sigaction(SIGPIPE, &saved.pipe, nullptr);
}

void RunBody(void (*body)()) {
  ExitCode = 0;
  ErrorAddr = nullptr;
  body_running = true;
  try {
    body();
  } catch (const ProgramEnd&) {
  } catch (const std::bad_alloc&) {
    // The host ran out of memory: the run time's heap overflow.
    ExitCode = 203;
    ErrorAddr = reinterpret_cast<const void*>(&RunBody);
  } catch (...) {
    body_running = false;
    throw;
  }
  body_running = false;
}

// Runs the exit procedure (and any it installs in turn) once, reports a
// run-time error that is still set, and removes the temporary files. An
// exception out of an exit procedure is passed on after all that.
void EndProgram() {
  std::exception_ptr failure;
  while (exit_proc != nullptr) {
    const ExitProcedure proc = exit_proc;
    exit_proc = nullptr;
    try {
      proc();
    } catch (const ProgramEnd&) {
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (ErrorAddr != nullptr) {
    WriteStandardOutput("Runtime error " + std::to_string(ExitCode) + ".\r\n");
  }
  RemoveTempFiles();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

void InstallExitProc(ExitProcedure proc) { exit_proc = proc; }

void RunError(int code) {
  ExitCode = code;
  ErrorAddr = __builtin_return_address(0);
  if (ErrorAddr == nullptr) ErrorAddr = reinterpret_cast<const void*>(&RunError);
  throw ProgramEnd{code};
}

void Halt(int code) {
  ExitCode = code;
  ErrorAddr = nullptr;
  throw ProgramEnd{code};
}

int32_t Div(int32_t a, int32_t b) {
  // The processor also faults on the one quotient that does not fit.
  if (b == 0 || (a == INT32_MIN && b == -1)) RunError(200);
  return a / b;
}

int32_t Mod(int32_t a, int32_t b) {
  if (b == 0 || (a == INT32_MIN && b == -1)) RunError(200);
  return a % b;
}

int RunProgram(int argc, char** argv, void (*body)()) {
  if (argc > 0 && argv != nullptr && argv[0] != nullptr) SetProgramPath(argv[0]);
  termination_signal = 0;
  const SavedSignals saved = InstallSignalHandlers();
  std::exception_ptr failure;
  try {
    RunBody(body);
  } catch (...) {
    // Any other exception still leaves the screen, the files and the terminal clean.
    ExitCode = 255;
    failure = std::current_exception();
  }
  try {
    EndProgram();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  RestoreSignalHandlers(saved);
  termination_signal = 0;
  if (failure) std::rethrow_exception(failure);
  return ExitCode;
}

int RunForTest(void (*body)()) {
  termination_signal = 0;
  std::exception_ptr failure;
  try {
    RunBody(body);
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    EndProgram();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  const int code = ExitCode;
  ExitCode = 0;
  ErrorAddr = nullptr;
  if (failure) std::rethrow_exception(failure);
  return code;
}

// A termination signal ends the program like Halt: SIGHUP with exit code 129,
// SIGINT with 130, SIGTERM with 143 (128 + the signal number, as the shell
// reports it). Not while the stack unwinds or outside a program body, where it
// waits.
void CheckTerminationSignal() {
  if (termination_signal == 0 || !body_running || std::uncaught_exceptions() > 0) return;
  const int signo = termination_signal;
  termination_signal = 0;
  Halt(128 + signo);
}

void RegisterTempFile(const char* path) {
  if (path == nullptr || *path == '\0') return;
  static const bool at_exit = std::atexit(RemoveTempFiles) == 0;
  (void)at_exit;
  std::vector<std::string>& files = TempFiles();
  if (std::find(files.begin(), files.end(), path) == files.end()) files.emplace_back(path);
}

void UnregisterTempFile(const char* path) {
  if (path == nullptr) return;
  std::vector<std::string>& files = TempFiles();
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
}

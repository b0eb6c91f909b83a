#include "platform/pc/runtime.h"

#include <setjmp.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "platform/pc/dos.h"

int ExitCode = 0;
const void* ErrorAddr = nullptr;

namespace {

ExitProcedure exit_proc = nullptr;
// Set by the signal handlers; nothing else happens inside them.
volatile std::sig_atomic_t termination_signal = 0;
// Whether a program body is running, so that a signal may end it.
bool body_running = false;

// The registered temporary files, in a fixed table that a signal handler can walk
// at any moment: a slot's path is complete before its mark is set, and the mark is
// cleared before the slot is reused.
constexpr int kTempSlots = 64;
struct TempSlot {
  volatile std::sig_atomic_t used;
  char path[PATH_MAX];
};
TempSlot temp_slots[kTempSlots];

// Async-signal-safe: unlink only.
void UnlinkTempFiles() {
  for (TempSlot& slot : temp_slots)
    if (slot.used) unlink(slot.path);
}

void RemoveTempFiles() {
  UnlinkTempFiles();
  for (TempSlot& slot : temp_slots) slot.used = 0;
}

// The program ends at once: the temporary files go, then the signal takes its
// default course (the same signal, so the shell sees what ended the program).
void EndAtOnce(int signo) {
  UnlinkTempFiles();
  std::signal(signo, SIG_DFL);
  std::raise(signo);
}

void OnTerminationSignal(int signo) {
  if (termination_signal != 0) {
    // A second signal while the first waits for the program.
    EndAtOnce(signo);
    return;
  }
  termination_signal = signo;
}

void OnQuitSignal(int signo) { EndAtOnce(signo); }

// A division fault returns to RunProgram, which ends the program with run-time
// error 200; outside a program body it ends the process as the signal would.
sigjmp_buf division_fault_return;
volatile std::sig_atomic_t division_fault_armed = 0;
const void* volatile division_fault_address = nullptr;

void OnDivisionFault(int signo, siginfo_t* info, void*) {
  if (!division_fault_armed) {
    EndAtOnce(signo);
    return;
  }
  division_fault_armed = 0;
  division_fault_address = info != nullptr ? info->si_addr : nullptr;
  siglongjmp(division_fault_return, 1);
}

struct SavedSignals {
  struct sigaction interrupt, terminate, hangup, quit, division, pipe;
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
  struct sigaction quit {};
  quit.sa_handler = OnQuitSignal;
  sigemptyset(&quit.sa_mask);
  sigaction(SIGQUIT, &quit, &saved.quit);
  struct sigaction division {};
  division.sa_sigaction = OnDivisionFault;
  division.sa_flags = SA_SIGINFO;
  sigemptyset(&division.sa_mask);
  sigaction(SIGFPE, &division, &saved.division);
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
  sigaction(SIGQUIT, &saved.quit, nullptr);
  sigaction(SIGFPE, &saved.division, nullptr);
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

// The body as RunProgram runs it; a division fault comes back here as run-time
// error 200 at the faulting instruction (what the body held on its stack is left
// as it was: the program ends).
void (*guarded_body)() = nullptr;

std::exception_ptr RunGuarded() {
#ifndef __EMSCRIPTEN__  // WebAssembly traps a division by zero itself: no signal
  if (sigsetjmp(division_fault_return, 1) != 0) {
    body_running = false;
    ExitCode = 200;
    ErrorAddr = division_fault_address != nullptr ? division_fault_address
                                                  : reinterpret_cast<const void*>(&RunError);
    return nullptr;
  }
  division_fault_armed = 1;
#endif
  std::exception_ptr failure;
  try {
    RunBody(guarded_body);
  } catch (...) {
    // Any other exception still leaves the screen, the files and the terminal clean.
    ExitCode = 255;
    failure = std::current_exception();
  }
  division_fault_armed = 0;
  return failure;
}

int RunProgram(int argc, char** argv, void (*body)()) {
  if (argc > 0 && argv != nullptr && argv[0] != nullptr) SetProgramPath(argv[0]);
  termination_signal = 0;
  const SavedSignals saved = InstallSignalHandlers();
  guarded_body = body;
  std::exception_ptr failure = RunGuarded();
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
  if (path == nullptr || *path == '\0' || std::strlen(path) >= PATH_MAX) return;
  static const bool at_exit = std::atexit(RemoveTempFiles) == 0;
  (void)at_exit;
  for (TempSlot& slot : temp_slots)
    if (slot.used && std::strcmp(slot.path, path) == 0) return;
  for (TempSlot& slot : temp_slots) {
    if (slot.used) continue;
    std::strcpy(slot.path, path);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.used = 1;
    return;
  }
}

void UnregisterTempFile(const char* path) {
  if (path == nullptr) return;
  for (TempSlot& slot : temp_slots)
    if (slot.used && std::strcmp(slot.path, path) == 0) slot.used = 0;
}

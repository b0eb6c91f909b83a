/*
 * Checks how a program body ends: normally, by Halt, by a run-time error, by an exception or by a
 * signal. Each body runs under RunForTest or RunProgram, which call the installed exit procedure,
 * remove the registered temporary files and return the exit code. The exit procedures here copy
 * what they see into globals, which the tests read afterwards. A run uses up the installed
 * procedure, so a test that runs several bodies installs it again wherever it counts on it.
 */
#include "platform/pc/runtime.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/program_output.h"

namespace fs = std::filesystem;

namespace {

int exit_proc_runs = 0;
// Starts at -1, which no test here expects as an exit code, so a procedure that did not run is
// told from one that saw 0.
int exit_code_seen = -1;
const void* error_addr_seen = nullptr;

// Takes a copy because ExitCode is back at 0 once the run has returned.
void CountingExitProc() {
  ++exit_proc_runs;
  exit_code_seen = ExitCode;
  error_addr_seen = ErrorAddr;
}

// As the application's exit handler: turns 200 into exit code 1, no report.
void ClearingExitProc() {
  // Recorded before the clearing below, so exit_code_seen still shows 200 when the run returns 1.
  CountingExitProc();
  if (ExitCode == 200) {
    ErrorAddr = nullptr;
    ExitCode = 1;
  }
}

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exit_proc_runs = 0;
    exit_code_seen = -1;
    error_addr_seen = nullptr;
    InstallExitProc(CountingExitProc);
  }
  void TearDown() override { InstallExitProc(nullptr); }

  // Runs the body with standard output going to a string.
  static int RunCapturing(void (*body)(), std::string& output) {
    // The process id keeps test processes running side by side from writing to the same file.
    const std::string path = fs::temp_directory_path() / ("runtime_test_" + std::to_string(getpid()));
    return CaptureOutput(path, output, [body] { return RunForTest(body); });
  }
};

TEST_F(RuntimeTest, TheExitProcedureRunsOnceAfterANormalEnd) {
  EXPECT_EQ(RunForTest([] {}), 0);
  EXPECT_EQ(exit_proc_runs, 1);
  EXPECT_EQ(exit_code_seen, 0);
  EXPECT_EQ(error_addr_seen, nullptr);
  // It was used up: a second run without installing it again does not call it.
  EXPECT_EQ(RunForTest([] {}), 0);
  EXPECT_EQ(exit_proc_runs, 1);
}

TEST_F(RuntimeTest, HaltEndsTheBodyWithItsExitCode) {
  // Static because the body is passed as a plain function pointer: a lambda that captures cannot
  // become one. The other tests here share data with their bodies in the same way.
  static bool after_halt = false;
  EXPECT_EQ(RunForTest([] {
              Halt(3);
              after_halt = true;
            }),
            3);
  EXPECT_FALSE(after_halt);
  EXPECT_EQ(exit_proc_runs, 1);
  EXPECT_EQ(exit_code_seen, 3);
  EXPECT_EQ(error_addr_seen, nullptr);
  EXPECT_EQ(ExitCode, 0);  // ready for another run
}

TEST_F(RuntimeTest, ARunTimeErrorIsReportedUnlessTheExitProcedureClearsIt) {
  std::string output;
  EXPECT_EQ(RunCapturing([] { RunError(213); }, output), 213);
  EXPECT_EQ(exit_code_seen, 213);
  EXPECT_NE(error_addr_seen, nullptr);
  EXPECT_EQ(output, "Runtime error 213.\r\n");

  InstallExitProc(ClearingExitProc);
  EXPECT_EQ(RunCapturing([] { Div(1, 0); }, output), 1);
  EXPECT_EQ(exit_code_seen, 200);
  EXPECT_EQ(output, "");
  EXPECT_EQ(ErrorAddr, nullptr);
}

TEST_F(RuntimeTest, DivisionByZeroIsRunTimeError200) {
  EXPECT_EQ(Div(7, 2), 3);
  // Division cuts towards zero and the remainder takes the dividend's sign: -7 = -3 * 2 - 1, and 7
  // = -3 * -2 + 1.
  EXPECT_EQ(Div(-7, 2), -3);
  EXPECT_EQ(Mod(-7, 2), -1);
  EXPECT_EQ(Mod(7, -2), 1);
  std::string output;
  EXPECT_EQ(RunCapturing([] { Div(5, 0); }, output), 200);
  EXPECT_EQ(RunCapturing([] { Mod(5, 0); }, output), 200);
  // The quotient that does not fit faults like a division by zero.
  EXPECT_EQ(RunCapturing([] { Div(INT32_MIN, -1); }, output), 200);
  // The quotient would be 2147483648, one above INT32_MAX. The remainder would be 0, yet Mod is
  // expected to fail just as Div does.
  EXPECT_EQ(RunCapturing([] { Mod(INT32_MIN, -1); }, output), 200);
}

TEST_F(RuntimeTest, RunningOutOfHostMemoryIsHeapOverflow) {
  std::string output;
  // This exception becomes a run-time error with an exit code; the std::runtime_error in a later
  // test comes out of RunForTest as it is.
  EXPECT_EQ(RunCapturing([] { throw std::bad_alloc(); }, output), 203);
  EXPECT_EQ(exit_code_seen, 203);
}

TEST_F(RuntimeTest, AnExitProcedureMayInstallAnotherThatRunsOnceToo) {
  static int second_runs = 0;
  // Reset by hand: the static keeps its value when the test is repeated in one process, and SetUp
  // does not know it.
  second_runs = 0;
  InstallExitProc([] {
    ++exit_proc_runs;
    // Installed while the outer procedure is still running, so the run has to look for a further
    // procedure after each one returns.
    InstallExitProc([] {
      ++second_runs;
      Halt(9);  // ends the exit procedure, sets the code
    });
  });
  EXPECT_EQ(RunForTest([] {}), 9);
  EXPECT_EQ(exit_proc_runs, 1);
  EXPECT_EQ(second_runs, 1);
}

TEST_F(RuntimeTest, OtherExceptionsStillRunTheExitProcedure) {
  EXPECT_THROW(RunForTest([] { throw std::runtime_error("script ran out"); }), std::runtime_error);
  EXPECT_EQ(exit_proc_runs, 1);
  EXPECT_EQ(ExitCode, 0);
}

TEST_F(RuntimeTest, AnExceptionOutOfTheExitProcedureStillCleansUp) {
  static std::string temp;
  temp = fs::temp_directory_path() / ("runtime_exitproc_" + std::to_string(getpid()));
  std::ofstream(temp) << "t";
  InstallExitProc([] { throw std::runtime_error("script ran out while closing"); });
  // The file is registered before Halt, so its removal must happen even though the exit procedure
  // throws.
  EXPECT_THROW(RunForTest([] {
                 RegisterTempFile(temp.c_str());
                 Halt(5);
               }),
               std::runtime_error);
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_EQ(ExitCode, 0);
}

TEST_F(RuntimeTest, TemporaryFilesAreRemovedAtProgramEnd) {
  static std::string kept, removed;
  kept = fs::temp_directory_path() / ("runtime_kept_" + std::to_string(getpid()));
  removed = fs::temp_directory_path() / ("runtime_gone_" + std::to_string(getpid()));
  std::ofstream(kept) << "k";
  std::ofstream(removed) << "r";
  EXPECT_EQ(RunForTest([] {
              RegisterTempFile(kept.c_str());
              RegisterTempFile(removed.c_str());
              // Registered twice on purpose: the file must go and the exit code must stay 4.
              RegisterTempFile(removed.c_str());
              UnregisterTempFile(kept.c_str());
              Halt(4);
            }),
            4);
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_FALSE(fs::exists(removed));
  // Unregistered, so the run left it in place and the test has to remove it.
  fs::remove(kept);
}

TEST_F(RuntimeTest, TemporaryFilesLeftAtExitAreRemovedAsALastResort) {
  const std::string path = fs::temp_directory_path() / ("runtime_atexit_" + std::to_string(getpid()));
  std::ofstream(path) << "t";
  // Empties the output buffers before the fork; otherwise the child's std::exit would write its
  // copy of any pending text a second time.
  fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RegisterTempFile(path.c_str());
    // No RunForTest is involved here, so only the handlers that std::exit runs can remove the
    // file. _exit would skip them.
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(RuntimeTest, TerminationSignalsEndTheProgramThroughTheExitProcedure) {
  static std::string temp;
  temp = fs::temp_directory_path() / ("runtime_signal_" + std::to_string(getpid()));
  std::ofstream(temp) << "t";
  char name[] = "qzlaby";
  char* argv[] = {name, nullptr};
  static bool after_signal = false;
  EXPECT_EQ(RunProgram(1, argv, [] {
              RegisterTempFile(temp.c_str());
              std::raise(SIGTERM);  // only noted by the handler
              // The body ends here, at the check, not at the raise. The result is 128 plus the
              // signal number: 128 + 15 = 143.
              CheckTerminationSignal();
              after_signal = true;
            }),
            128 + SIGTERM);
  EXPECT_FALSE(after_signal);
  EXPECT_EQ(exit_proc_runs, 1);
  EXPECT_EQ(exit_code_seen, 143);
  EXPECT_FALSE(fs::exists(temp));

  InstallExitProc(CountingExitProc);
  EXPECT_EQ(RunProgram(1, argv, [] {
              std::raise(SIGINT);
              CheckTerminationSignal();
            }),
            130);
  // The counter is not reset between the runs of this test, so it goes 1, 2, 3.
  EXPECT_EQ(exit_proc_runs, 2);

  // A closed terminal: the temporary files still go.
  InstallExitProc(CountingExitProc);
  std::ofstream(temp) << "t";
  EXPECT_EQ(RunProgram(1, argv, [] {
              RegisterTempFile(temp.c_str());
              std::raise(SIGHUP);
              CheckTerminationSignal();
            }),
            128 + SIGHUP);
  EXPECT_EQ(exit_proc_runs, 3);
  EXPECT_FALSE(fs::exists(temp));

  // Outside a program the signals are the test runner's again.
  for (const int signo : {SIGINT, SIGHUP}) {
    struct sigaction current {};
    // With a null new action this only reads the current one.
    sigaction(signo, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL) << signo;
  }
  CheckTerminationSignal();  // nothing pending: returns
}

// A real integer division by zero, away from the sanitizer's own check, so that
// the processor faults as it would in any unchecked division.
__attribute__((noinline, no_sanitize("undefined"))) int DivideByZero() {
  // Volatile makes the compiler load both values and divide at run time instead of working out or
  // dropping the division.
  volatile int dividend = 1;
  volatile int divisor = 0;
  return dividend / divisor;
}

TEST_F(RuntimeTest, ADivisionFaultIsRunTimeError200ThroughTheExitProcedure) {
  static std::string temp;
  temp = fs::temp_directory_path() / ("runtime_fpe_" + std::to_string(getpid()));
  const std::string program_output = fs::temp_directory_path() / ("runtime_program_" + std::to_string(getpid()));
  static bool after_fault = false;
  struct sigaction before {};
  sigaction(SIGFPE, nullptr, &before);
  // The plus turns each lambda into a function pointer, giving both list entries one type. The
  // first body sends the signal itself, the second has the processor raise it. Either way the body
  // must not go on, or after_fault could be set.
  for (void (*body)() : {+[] {
                           RegisterTempFile(temp.c_str());
                           std::raise(SIGFPE);
                           after_fault = true;
                         },
                         +[] {
                           RegisterTempFile(temp.c_str());
                           after_fault = DivideByZero() != 0;
                         }}) {
    // Made anew for each body, because the run before has removed it.
    std::ofstream(temp) << "t";
    exit_proc_runs = 0;
    InstallExitProc(CountingExitProc);
    std::string output;
    EXPECT_EQ(RunProgramCapturing(body, program_output, output), 200);
    EXPECT_FALSE(after_fault);
    EXPECT_EQ(exit_proc_runs, 1);
    EXPECT_EQ(exit_code_seen, 200);
    EXPECT_NE(error_addr_seen, nullptr);
    EXPECT_EQ(output, "Runtime error 200.\r\n");
    EXPECT_FALSE(fs::exists(temp));
    // As the application's handler has it: its text instead, exit code 1.
    InstallExitProc(ClearingExitProc);
    // The file is already gone from the run above, so this body registers a name with nothing
    // behind it.
    EXPECT_EQ(RunProgramCapturing(body, program_output, output), 1);
    EXPECT_EQ(output, "");
  }
  // The handler from before the program is back.
  struct sigaction current {};
  sigaction(SIGFPE, nullptr, &current);
  EXPECT_EQ(current.sa_handler, before.sa_handler);
}

// At namespace scope so that the test, which sets it, and the body in EndedAtOnce, which cannot
// capture, both reach it.
std::string TempPath;

// A program that registers a temporary file and is then ended at once.
[[noreturn]] void EndedAtOnce(void (*signals)()) {
  // SIGQUIT by default leaves a core file; a limit of zero prevents that.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  char name[] = "qzlaby";
  char* argv[] = {name, nullptr};
  static void (*send)() = nullptr;
  send = signals;
  // Reached only if the signals did not kill the process. It then exits with a code, and the
  // KilledBySignal expectations fail.
  _exit(RunProgram(1, argv, [] {
    RegisterTempFile(TempPath.c_str());
    send();
    CheckTerminationSignal();
  }));
}

TEST_F(RuntimeTest, EndingAtOnceStillRemovesTheTemporaryFiles) {
  TempPath = fs::temp_directory_path() / ("runtime_at_once_" + std::to_string(getpid()));
  // A second termination signal before the first was seen to.
  std::ofstream(TempPath) << "t";
  // EXPECT_EXIT runs the statement in a child process, so the signal kills that child and the test
  // goes on to look for the file.
  EXPECT_EXIT(EndedAtOnce([] {
                std::raise(SIGTERM);
                std::raise(SIGTERM);
              }),
              testing::KilledBySignal(SIGTERM), "");
  EXPECT_FALSE(fs::exists(TempPath));
  std::ofstream(TempPath) << "t";
  // Two different signals show which one counts: the process dies of the second, SIGINT.
  EXPECT_EXIT(EndedAtOnce([] {
                std::raise(SIGHUP);
                std::raise(SIGINT);
              }),
              testing::KilledBySignal(SIGINT), "");
  EXPECT_FALSE(fs::exists(TempPath));
  // SIGQUIT ends at once by itself.
  std::ofstream(TempPath) << "t";
  EXPECT_EXIT(EndedAtOnce([] { std::raise(SIGQUIT); }), testing::KilledBySignal(SIGQUIT), "");
  EXPECT_FALSE(fs::exists(TempPath));
}

TEST_F(RuntimeTest, TheTemporaryFileTableTakesSixtyFourNames) {
  std::vector<std::string> paths;
  // One more than the table holds: names 0 to 63 fill it and name 64 finds no room at first.
  for (int i = 0; i < 65; ++i) {
    paths.push_back(fs::temp_directory_path() / ("runtime_table_" + std::to_string(getpid()) + "_" + std::to_string(i)));
    std::ofstream(paths.back()) << "t";
  }
  static std::vector<std::string>* names = nullptr;
  // Set on every run, as the static pointer would otherwise keep pointing at the vector of an
  // earlier one.
  names = &paths;
  EXPECT_EQ(RunForTest([] {
              for (const std::string& path : *names) RegisterTempFile(path.c_str());
              UnregisterTempFile((*names)[3].c_str());
              RegisterTempFile((*names)[64].c_str());  // takes the freed slot
              Halt(2);
            }),
            2);
  // Only file 3 is left: it was unregistered, and file 64 took its slot and was removed with the
  // others.
  for (int i = 0; i < 65; ++i) EXPECT_EQ(fs::exists(paths[size_t(i)]), i == 3) << i;
  for (const std::string& path : paths) fs::remove(path);
}

}  // namespace

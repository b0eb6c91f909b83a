#pragma once
// The run time: exit procedures, run-time errors and Halt.
#include <cstdint>
#include <stdexcept>

// Set by RunError/Halt; the exit procedure may read and change them.
extern int ExitCode;
extern const void* ErrorAddr;  // non-null after a run-time error

// Thrown by RunError and Halt to unwind to RunProgram; never caught elsewhere.
struct ProgramEnd {
  int code;
};

using ExitProcedure = void (*)();
// Installs the procedure run once at program end (normal or after an error).
void InstallExitProc(ExitProcedure proc);

[[noreturn]] void RunError(int code);  // 200 division by zero, 203 heap overflow, ...
[[noreturn]] void Halt(int code);

// Integer division and remainder that raise run-time error 200 on a zero divisor.
int32_t Div(int32_t a, int32_t b);
int32_t Mod(int32_t a, int32_t b);

// Runs the program body and then the exit procedure; returns the exit code.
// Also ends the program this way on SIGHUP, SIGINT and SIGTERM (at the next
// display pump), and on SIGFPE as run-time error 200. A second termination
// signal, or SIGQUIT, ends the program at once, after removing the temporary files.
int RunProgram(int argc, char** argv, void (*body)());
// Tests: runs body like RunProgram (without touching signals or argv) and
// returns the exit code, leaving the run time ready for another run.
int RunForTest(void (*body)());
// Polled by the displays: ends the program through the exit procedure when a
// termination signal arrived.
void CheckTerminationSignal();

// Files removed at any program end, also after a signal (at most 64 at a time).
void RegisterTempFile(const char* path);
void UnregisterTempFile(const char* path);

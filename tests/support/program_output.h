#pragma once
// A program's standard output, caught in a file for the test to read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/pc/runtime.h"

// Runs `run` with standard output going to the file at `path`; gives what it
// wrote in `output`, removes the file and returns what `run` returned.
inline int CaptureOutput(const std::string& path, std::string& output, const std::function<int()>& run) {
  fflush(stdout);
  const int saved = dup(1);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 1);
  close(fd);
  const int code = run();
  dup2(saved, 1);
  close(saved);
  std::ifstream in(path);
  output.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(path);
  return code;
}

// Runs a body as the program "qzlaby" (RunProgram: signals and exit procedure
// included), its standard output caught in the file at `path`.
inline int RunProgramCapturing(void (*body)(), const std::string& path, std::string& output) {
  return CaptureOutput(path, output, [body] {
    char name[] = "qzlaby";
    char* argv[] = {name, nullptr};
    return RunProgram(1, argv, body);
  });
}

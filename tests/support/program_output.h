#pragma once
// Runs a body as the program "qzlaby" (RunProgram, signals and exit procedure
// included) with standard output going to the file at `path`; gives what it
// wrote in `output`, removes the file and returns the exit code.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/runtime.h"

inline int RunProgramCapturing(void (*body)(), const std::string& path, std::string& output) {
  fflush(stdout);
  const int saved = dup(1);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 1);
  close(fd);
  char name[] = "qzlaby";
  char* argv[] = {name, nullptr};
  const int code = RunProgram(1, argv, body);
  dup2(saved, 1);
  close(saved);
  std::ifstream in(path);
  output.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(path);
  return code;
}

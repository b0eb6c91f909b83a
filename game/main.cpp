// Labyrinthe.
#include <cstdio>
#include <string>

#include "game/command_line.h"
#include "game/main_body.h"
#include "platform/pc/runtime.h"

int main(int argc, char** argv) {
  std::string out, err;
  if (const int code = RunCommandLine(argc, argv, out, err); code != kPlay) {
    std::fputs(err.c_str(), stderr);
    // A write may only reach the buffer; the flush brings out a late error, such as a full disk,
    // and turns exit code 0 into 1.
    const bool written = std::fputs(out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    return code == 0 && !written ? 1 : code;
  }
  return RunProgram(argc, argv, MazeMainBody);
}

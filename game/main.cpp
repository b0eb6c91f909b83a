// Labyrinthe.
#include <iostream>

#include "game/command_line.h"
#include "game/main_body.h"
#include "platform/pc/runtime.h"

int main(int argc, char** argv) {
  if (const int code = RunCommandLine(argc, argv, std::cout, std::cerr); code != kPlay) return code;
  return RunProgram(argc, argv, MazeMainBody);
}

// Labyrinthe.
#include <cstdio>
#include <string>

#include "game/command_line.h"
#include "game/main_body.h"
#include "game/start_maze.h"
#include "platform/display.h"
#include "platform/pc/runtime.h"

int main(int argc, char** argv) {
  std::string out, err;
  StartMaze start;
  const int code = RunCommandLine(argc, argv, out, err, &start, DefaultDisplayCan(kDisplayArgumentsFromPage));
  if (code != kPlay) {
    std::fputs(err.c_str(), stderr);
    const bool written = std::fputs(out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    return code == 0 && !written ? 1 : code;
  }
  // What was wrong with an argument the game can do without (in the page).
  if (!err.empty()) std::fputs(err.c_str(), stderr);
  SetStartMaze(start);
  return RunProgram(argc, argv, MazeMainBody);
}

// Labyrinthe.
#include "game/main_body.h"
#include "platform/pc/runtime.h"

int main(int argc, char** argv) { return RunProgram(argc, argv, MazeMainBody); }

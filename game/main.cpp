// Labyrinthe: the program's start in its fixed order, then the game.
#include "app/application.h"
#include "game/maze_application.h"
#include "platform/runtime.h"
#include "platform/speaker.h"
#include "views/mouse.h"
#include "windows/icon_file.h"

namespace {

void MainBody() {
  DetectMouse();
  ResetMouseTracking();
  InitApplicationUnit();
  SetIconFile(518, "STDICONS.QZI");
  EnableSpeakerAudio(true);
  static MazeApplication application;  // the one application, in static storage
  application.Run();
  application.Done(false);
}

}  // namespace

int main(int argc, char** argv) { return RunProgram(argc, argv, MainBody); }

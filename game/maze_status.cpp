#include "game/maze_status.h"

#include "app/screen_saver.h"
#include "game/maze.h"
#include "game/maze_application.h"
#include "platform/display.h"

void ShowMazeStatus() {
  const auto* app = dynamic_cast<const MazeApplication*>(TheApplication);
  const Maze* maze = app != nullptr ? app->TheMaze : nullptr;
  if (maze == nullptr || !maze->Clock.Started()) {
    SetDisplayStatus("");
    return;
  }
  const int32_t now = Now();
  SetDisplayStatus(MazeStatusText(maze->MazeWidth, maze->MazeHeight, maze->Clock.Seconds(now)));
  if (maze->Clock.Running()) WakeIdleAtTimeOfDay(static_cast<uint32_t>(now + 1) * 1000);
}

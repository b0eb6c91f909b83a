#include "game/maze_status.h"

#include <string>

#include "app/screen_saver.h"
#include "game/maze.h"
#include "game/maze_application.h"
#include "game/records.h"
#include "platform/display.h"

void ShowMazeStatus() {
  const auto* app = dynamic_cast<const MazeApplication*>(TheApplication);
  const Maze* maze = app != nullptr ? app->TheMaze : nullptr;
  if (maze == nullptr || !maze->Clock.Started()) {
    SetDisplayStatus("");
    return;
  }
  const int32_t now = Now();
  const int32_t seconds = maze->Clock.Seconds(now);
  // Asked after every event: the text is made again only when it changes.
  static struct {
    int width = -1, height = -1;
    int32_t seconds = -1;
    bool paused = false;
    std::string record;
    std::string text;
  } shown;
  const std::string record = RecordTitleText(maze->MazeWidth, maze->MazeHeight, now);
  if (maze->MazeWidth != shown.width || maze->MazeHeight != shown.height || seconds != shown.seconds ||
      maze->Clock.Paused() != shown.paused || record != shown.record || DisplayStatus() != shown.text) {
    shown.width = maze->MazeWidth;
    shown.height = maze->MazeHeight;
    shown.seconds = seconds;
    shown.paused = maze->Clock.Paused();
    shown.record = record;
    shown.text = MazeStatusText(maze->MazeWidth, maze->MazeHeight, seconds, shown.paused) + record;
    SetDisplayStatus(shown.text);
  }
  if (maze->Clock.Running()) WakeIdleAtTimeOfDay(static_cast<uint32_t>(now + 1) * 1000);
  // The news of a record goes on its second, the clock standing or not.
  if (const int32_t end = RecordNewsEnd(now); end >= 0) WakeIdleAtTimeOfDay(static_cast<uint32_t>(end) * 1000);
}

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
  const MazeStatus status{maze->MazeWidth, maze->MazeHeight, maze->Number, maze->Clock.Seconds(now),
                          maze->Clock.Paused()};
  // Asked after every event: the text is made again only when it changes.
  static MazeStatus shown_status{-1, -1};
  static std::string shown_record;
  static std::string shown_text;
  const std::string record = RecordTitleText(maze->MazeWidth, maze->MazeHeight, now);
  if (status != shown_status || record != shown_record || DisplayStatus() != shown_text) {
    shown_status = status;
    shown_record = record;
    shown_text = MazeStatusText(status) + record;
    SetDisplayStatus(shown_text);
  }
  if (maze->Clock.Running()) WakeIdleAtTimeOfDay(static_cast<uint32_t>(now + 1) * 1000);
  // The news of a record goes on its second, the clock standing or not.
  if (const int32_t end = RecordNewsEnd(now); end >= 0) WakeIdleAtTimeOfDay(static_cast<uint32_t>(end) * 1000);
}

#include "game/records_play.h"

#include <algorithm>

#include "app/application.h"
#include "controls/message_box.h"
#include "game/extras_file.h"
#include "game/maze.h"
#include "game/records.h"
#include "platform/graphics/cp437.h"

namespace {

void ShowSaveError() {
  ExecView(new MessageBox("\r\r\x03" + "Impossible de sauvegarder le fichier des options."_cp, 1, 0x0004, 0, 0),
           nullptr);
}

}  // namespace

bool NoteWin(const Maze& maze, int32_t seconds) {
  if (maze.SolutionShown || seconds < 0) return false;
  const RecordMoment moment = RecordClock();
  MazeRecord win;
  win.Width = uint8_t(maze.MazeWidth);
  win.Height = uint8_t(maze.MazeHeight);
  win.Seconds = uint32_t(seconds);
  win.Number = maze.Number;
  win.Date = moment.Date;
  win.WonAt = moment.Seconds;
  if (!SoundRecord(win)) return false;
  // The size's record, and the day's for the maze of the day.
  bool made = EnterRecord(Records, win);
  if (maze.Day != 0) {
    win.Day = maze.Day;
    made = EnterRecord(Records, win) || made;
  }
  if (!made) return false;
  AnnounceRecord(maze.MazeWidth, maze.MazeHeight);
  if (!SaveRecords()) ShowSaveError();
  return true;
}

bool EraseRecords() {
  Records.Records.clear();
  Records.ErasedAt = std::max(Records.ErasedAt, RecordClock().Seconds);
  ForgetRecordNews();
  const bool saved = SaveRecords();
  if (!saved) ShowSaveError();
  return saved;
}

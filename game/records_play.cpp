/*
 * Turns a finished maze into records and erases them all on request, saving the table after each
 * change and showing an error if that fails.
 */
#include "game/records_play.h"

#include <algorithm>

#include "game/extras_file.h"
#include "game/maze.h"
#include "game/records.h"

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
    // EnterRecord stands before the "||" so that it runs even when the size's record was already
    // made.
    made = EnterRecord(Records, win) || made;
  }
  if (!made) return false;
  AnnounceRecord(maze.MazeWidth, maze.MazeHeight);
  if (!SaveRecords()) ShowExtrasSaveError();
  return true;
}

bool EraseRecords() {
  Records.Records.clear();
  // The mark makes later merges drop the erased records found in other copies; max keeps a clock
  // set back from lowering it.
  Records.ErasedAt = std::max(Records.ErasedAt, RecordClock().Seconds);
  ForgetRecordNews();
  const bool saved = SaveRecords();
  if (!saved) ShowExtrasSaveError();
  return saved;
}

#pragma once
// The game's line outside the picture: the maze's size and number, the time
// played on it and the size's record, brought up to date at every idle wait, which then ends on
// the clock's next second while it runs (and waits for nothing of its own when
// it stands or no maze is played).
void ShowMazeStatus();

#pragma once
// The game's line outside the picture: the level's size and the time played on
// the current maze, then the size's record, brought up to date at every idle wait, which then ends on
// the clock's next second while it runs (and waits for nothing of its own when
// it stands or no maze is played).
void ShowMazeStatus();

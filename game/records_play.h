#pragma once
// The records in play: a win entered, and all of them erased, each saved at once
// with the options (a box says when the file cannot be written).
#include <cstdint>

class Maze;

// A win of the maze in this many seconds: a record when the solution was not
// shown and no better time stands for its size, or for its date when it is the
// maze of the day. True for a new record, which the title then announces.
bool NoteWin(const Maze& maze, int32_t seconds);
// Every record gone, in the file too (a game running meanwhile keeps only what
// it wins afterwards); false when the file could not be saved.
bool EraseRecords();

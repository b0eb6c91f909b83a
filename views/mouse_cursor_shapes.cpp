// The four pointer shapes in the form of driver function 9. Each picture row is
// one mask word, leftmost pixel in the most significant bit:
//   '.' transparent (screen 1, cursor 0)
//   '#' black       (screen 0, cursor 0)
//   'o' white       (screen 0, cursor 1)
#include "views/mouse.h"

namespace {

using Picture = const char* const[16];

// Only '.' and 'o' are tested, so any other character leaves both bits 0 and draws black. The
// array parameter is really a pointer: nothing here checks that there are 16 rows, or that each
// has 16 characters.
constexpr MouseCursorShape MakeShape(uint16_t hot_x, uint16_t hot_y, Picture rows) {
  MouseCursorShape shape{hot_x, hot_y, {}};
  for (int row = 0; row < 16; ++row) {
    uint16_t screen = 0, cursor = 0;
    for (int column = 0; column < 16; ++column) {
      // Column 0 gives 8000h and column 15 gives 0001h.
      const uint16_t bit = static_cast<uint16_t>(0x8000u >> column);
      const char pixel = rows[row][column];
      // The third row of kArrow, "#o#" and then 13 dots, gives screen 1FFFh and cursor 4000h.
      if (pixel == '.') screen |= bit;
      if (pixel == 'o') cursor |= bit;
    }
    shape.Masks[row] = screen;
    // Both masks of a row sit 16 words apart: row 2 fills Masks[2] and Masks[18].
    shape.Masks[16 + row] = cursor;
  }
  return shape;
}

constexpr Picture kArrow = {
    "#...............",
    "##..............",
    "#o#.............",
    "#oo#............",
    "#ooo#...........",
    "#oooo#..........",
    "#ooooo#.........",
    "#oooooo#........",
    "#ooooooo#.......",
    "#oooooooo#......",
    "#ooooo#####.....",
    "#oo#oo#.........",
    "#o#.#oo#........",
    "##..#oo#........",
    "#....#oo#.......",
    "......##........",
};

constexpr Picture kPen = {
    "............###.",
    "...........#ooo#",
    "..........#oooo#",
    ".........##ooo#.",
    "........#oo###..",
    ".......#oooo#...",
    "......#oooo#....",
    ".....#oooo#.....",
    "....#oooo#......",
    "...#oooo#.......",
    "...#ooo#........",
    "..#ooo#.........",
    "..#oo#..........",
    ".####...........",
    ".###............",
    ".#..............",
};

constexpr Picture kHand = {
    "....##..........",
    "...#oo#.........",
    "...#oo#.........",
    "...#oo#.........",
    "...#oo###.......",
    "...#oo#oo###....",
    "...#oo#oo#oo##..",
    "####oo#oo#oo#o#.",
    "#oo#oooooooo#o#.",
    "#oo#oooooooooo#.",
    ".#oooooooooooo#.",
    "..#ooooooooooo#.",
    "..#oooooooooo#..",
    "...#ooooooooo#..",
    "....#ooooooo#...",
    "....#########...",
};

constexpr Picture kHourglass = {
    "###############.",
    "#ooooooooooooo#.",
    "###############.",
    ".#ooooooooooo#..",
    "..#o#######o#...",
    "...#o#####o#....",
    "....#o###o#.....",
    ".....#o#o#......",
    ".....#o#o#......",
    "....#ooo#o#.....",
    "...#oooo#oo#....",
    "..#ooo###ooo#...",
    ".#o#########o#..",
    "###############.",
    "#ooooooooooooo#.",
    "###############.",
};

}  // namespace

// SetMouseCursor uses the position here as its index, so reordering changes which pointer its
// callers get. The first two arguments are the hot spot, column then row, counted from 0 within
// the picture: the arrow's top left corner, the pen's lowest pixel at (1, 15), the top of the
// hand's raised finger, and the middle of the hourglass, whose columns run from 0 to 14.
const MouseCursorShape MouseCursorShapes[4] = {
    MakeShape(0, 0, kArrow),
    MakeShape(1, 15, kPen),
    MakeShape(4, 0, kHand),
    MakeShape(7, 7, kHourglass),
};

#include "game/number_dialog.h"

#include "app/application.h"
#include "controls/word_line.h"
#include "game/maze_grid.h"
#include "game/size_dialog.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "windows/label.h"

// As the custom-size dialog, with a third line for the number: 40 pixels
// taller, the buttons as far from the bottom.
MazeNumberDialog::MazeNumberDialog(uint16_t help_context)
    : Window((GetMaxX() - 336) / 2, (GetMaxY() - 190) / 2, (GetMaxX() + 336) / 2,
             (GetMaxY() + 190) / 2, "Numéro..."_cp, 11, help_context) {
  InsertSizeLines(*this);
  // Every number of the record is a maze's: the line's own bounds are the numbers'.
  auto* number_line = new WordLine(90, 85, 0);
  Insert(new Label(5, 87, "~Numéro :"_cp, number_line));
  Insert(number_line);
  InsertSizeButtons(*this);
}

bool MazeNumberDialog::Valid(uint16_t command) {
  if (command != cmdOk) return true;
  MazeNumberRecord maze;
  GetData(&maze);
  if (MazeSizeInRange(maze.Width, maze.Height)) return true;
  ShowMazeSizeRefused(HelpContext);
  return false;
}

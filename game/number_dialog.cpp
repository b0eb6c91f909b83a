#include "game/number_dialog.h"

#include "app/application.h"
#include "controls/message_box.h"
#include "controls/word_line.h"
#include "game/maze_grid.h"
#include "game/size_dialog.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "windows/icon_button.h"
#include "windows/label.h"

// As the custom-size dialog, with a third line for the number: 40 pixels
// taller, the buttons as far from the bottom.
MazeNumberDialog::MazeNumberDialog(uint16_t help_context)
    : Window((GetMaxX() - 336) / 2, (GetMaxY() - 190) / 2, (GetMaxX() + 336) / 2,
             (GetMaxY() + 190) / 2, "Numéro..."_cp, 11, help_context) {
  const int16_t h = Height;
  auto* width_line = new WordLine(90, 5, 0);
  width_line->NameLimits(kMinMazeWidth, kMaxMazeWidth);
  Insert(new Label(5, 7, "~Largeur :"_cp, width_line));
  Insert(width_line);
  auto* height_line = new WordLine(90, 45, 0);
  height_line->NameLimits(kMinMazeHeight, kMaxMazeHeight);
  Insert(new Label(5, 47, "~Hauteur :"_cp, height_line));
  Insert(height_line);
  // Every number of the record is a maze's: the line's own bounds are the numbers'.
  auto* number_line = new WordLine(90, 85, 0);
  Insert(new Label(5, 87, "~Numéro :"_cp, number_line));
  Insert(number_line);
  Insert(new IconButton(5, h - 75, 100, 24, cmdHelp, kbF1, "A~ide"_cp, 33, false, 0));
  Insert(new IconButton(110, h - 75, 100, 24, cmdOk, kbEnter, "~Ok"_cp, 54, false, 0));
  Insert(new IconButton(215, h - 75, 100, 24, cmdCancel, kbEsc, "~Annule"_cp, 12, false, 0));
}

bool MazeNumberDialog::Valid(uint16_t command) {
  if (command != cmdOk) return true;
  MazeNumberRecord maze;
  GetData(&maze);
  if (MazeSizeInRange(maze.Width, maze.Height)) return true;
  ShowMazeSizeRefused(HelpContext);
  return false;
}

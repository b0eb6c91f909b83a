#include "game/arrow_button.h"

#include "game/maze.h"
#include "game/maze_application.h"
#include "platform/pc/clock.h"
#include "settings/settings_record.h"
#include "views/mouse.h"

ArrowButton::ArrowButton(int16_t x, int16_t y, int16_t width, int16_t height,
                         uint16_t key_code, uint16_t icon_index)
    : IconButton(x, y, width, height, 0, key_code, "", icon_index, false, 0) {}

bool ArrowButton::IsHotKey(uint16_t) { return false; }

void ArrowButton::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (!(State & stClicked) || event.Kind != evMouse) return;
  Maze* maze = static_cast<MazeApplication*>(TheApplication)->TheMaze;
  bool previous = false;
  bool inside = false;
  // The click itself moves once even when its release came with it (a tap): its
  // condition holds the press, whatever the buttons are by the time it is taken.
  bool click = (event.Condition & 0x02) != 0;
  do {
    // Without a new mouse event the pointer is where it was: inside keeps its value.
    if (event.Kind == evMouse)
      inside = ContainsPoint(event.X, event.Y) && ((event.Buttons & 1) || click);
    click = false;
    if (inside != previous) {
      DrawFace(!inside);
      previous = inside;
    }
    if (inside) {
      event.Kind = evKey;
      event.KeyCode = ShortcutKey;
      maze->HandleEvent(event);
      StepDelay(Settings.MouseRepeat);
    }
    // A release taken by a dialog the move opened (the win message) never reaches
    // this loop: without a new event, go on only while the button is still held.
    if (!GetMouseEvent(event) && inside && !LeftButtonDown()) inside = false;
  } while (inside);
  if (previous) DrawFace(true);  // ended without a release seen inside
  ClearEvent(event);
  State &= ~stClicked;
}

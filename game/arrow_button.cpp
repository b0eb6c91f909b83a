#include "game/arrow_button.h"

#include "game/maze.h"
#include "game/maze_application.h"
#include "platform/pc/clock.h"
#include "settings/record/settings_record.h"
#include "views/mouse_hold.h"

ArrowButton::ArrowButton(int16_t x, int16_t y, int16_t width, int16_t height,
                         uint16_t key_code, uint16_t icon_index)
    : IconButton(x, y, width, height, 0, key_code, "", icon_index, false, 0) {}

bool ArrowButton::IsHotKey(uint16_t) { return false; }

void ArrowButton::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (!(State & stClicked) || event.Kind != evMouse) return;
  Maze* maze = static_cast<MazeApplication*>(TheApplication)->TheMaze;
  bool previous = false;
  // Repeats while the button is held on it; leaving it ends the repetition. A
  // release taken by a dialog the move opened (the win message) is read from the
  // driver, so the repetition ends with it.
  HoldMouse(event, HoldUntil::kLeftUp, [&](const MouseHold& hold) {
    const bool inside = ContainsPoint(hold.X, hold.Y) && hold.Left();
    if (inside != previous) {
      DrawFace(!inside);
      previous = inside;
    }
    if (!inside) return HoldTurn::kStop;
    Event move;
    move.Kind = evKey;
    move.KeyCode = ShortcutKey;
    maze->HandleEvent(move);
    StepDelay(Settings.MouseRepeat);
    return HoldTurn::kAgain;
  });
  ClearEvent(event);
  State &= ~stClicked;
}

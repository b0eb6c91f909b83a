/*
 * A button that cannot take the focus and answers to its keys while its owner is active; drawing
 * and event handling are inherited from Button.
 */
#include "windows/button.h"
#include "views/group.h"
#include "windows/hot_letter.h"

CloseBox::CloseBox(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t command,
                   uint16_t shortcut_key, std::string_view caption, uint16_t help_context)
    : Button(x, y, width, height, command, shortcut_key, caption, help_context) {
  Options &= static_cast<uint16_t>(~opFocusable);
}

bool CloseBox::IsHotKey(uint16_t key_code) {
  if (Owner == nullptr || !(Owner->State & stActive)) return false;
  const uint8_t hot = HotLetter(StrView(Caption), HotCharPos);
  // A ShortcutKey of 0 means none, so a key code of 0 must not match it.
  return (hot != 0 && AltKeyCode(hot) == key_code) ||
         (ShortcutKey != 0 && key_code == ShortcutKey);
}

/*
 * Matches key codes against a menu entry and runs the short-cut and enable requests made by
 * command number. IsHotKey starts from the keys a title on the bar takes at any time, then admits
 * more as the entry and its owner allow. FindShortcut hands back a command, or 0 for no match.
 */
#include "controls/menu.h"
#include "views/group.h"
#include "windows/hot_letter.h"

MenuItem::MenuItem(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t command,
                   uint16_t shortcut_key, std::string_view caption, uint16_t help_context)
    : Button(x, y, width, height, command, shortcut_key, caption, help_context) {}

MenuItem::MenuItem(int16_t x, int16_t y, int16_t width, int16_t height)
    : Button(x, y, width, height, 0, 0, "", 0) {
  Options = 0;
}

bool MenuItem::IsHotKey(uint16_t key_code) {
  const uint8_t hot = HotLetter(StrView(Caption), HotCharPos);
  const bool is_shortcut = ShortcutKey != 0 && key_code == ShortcutKey;
  // Alt with the hot letter, or the short-cut, reaches a title on the bar at any time.
  bool hit = (MenuFlags & mfOnBar) && !(State & stDisabled) && hot != 0 &&
             (AltKeyCode(hot) == key_code || is_shortcut);
  // Below an open box nothing else: plain letters must reach the box.
  if (Owner == nullptr || (Owner->State & stDisabled)) return hit;
  // Enter and space count only for the active entry.
  if (State & stActive) hit = hit || key_code == kbEnter || key_code == 0x0020;
  if (!(Owner->State & stActive)) return hit;
  // A bare letter is compared in either case: both sides go through UpCase, and the low byte of
  // the key code is its character.
  if (!hit)
    hit = (hot != 0 && UpCase(hot) == UpCase(static_cast<uint8_t>(key_code & 0xFF))) || is_shortcut;
  return hit;
}

void MenuItem::Deactivate() {
  Button::Deactivate();
  MenuFlags &= static_cast<uint8_t>(~mfOpen);
}

uint16_t MenuItem::FindShortcut(uint16_t key_code) {
  return ShortcutKey != 0 && key_code == ShortcutKey ? Command : 0;
}

void MenuItem::DisableCommand(uint16_t command) {
  if (Command == command) Disable();
}

void MenuItem::EnableCommand(uint16_t command) {
  if (Command == command) Enable();
}

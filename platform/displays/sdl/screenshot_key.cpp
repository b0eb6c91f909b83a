/*
 * Takes the picture key out of KeyDown's path before it can become a BIOS code.
 */
#include "platform/displays/sdl/screenshot_key.h"

#include <SDL.h>

#include "platform/graphics/screenshot.h"

bool ScreenshotKey(const SDL_KeyboardEvent& key) {
  const uint16_t mod = key.keysym.mod;
  // Either Ctrl counts; Alt or Shift held as well passes the key on.
  if (key.keysym.scancode != SDL_SCANCODE_F5 || (mod & KMOD_CTRL) == 0 || (mod & (KMOD_ALT | KMOD_SHIFT)) != 0)
    return false;
  if (key.repeat == 0) SaveScreenshot();
  return true;
}

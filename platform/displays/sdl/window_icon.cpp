/*
 * Expands the palette-indexed icon into ARGB pixels on the stack and hands them to SDL through a
 * temporary surface.
 */
#include "platform/displays/sdl/window_icon.h"

#include <SDL.h>

#include "platform/graphics/screen.h"

void AppIconArgb(uint32_t* argb) {
  for (int i = 0; i < kAppIconSide * kAppIconSide; ++i) {
    const uint8_t index = kAppIconPixels[i];
    // The test comes before the mask: 255 & 0x0F would otherwise pick palette entry 15, opaque.
    argb[i] = index == kAppIconTransparent ? 0 : 0xFF000000u | kPalette[index & 0x0F];
  }
}

void SetWindowIcon(SDL_Window* window) {
  if (window == nullptr) return;
  uint32_t argb[kAppIconSide * kAppIconSide];
  AppIconArgb(argb);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(argb, kAppIconSide, kAppIconSide, 32,
                                                         kAppIconSide * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
  SDL_FreeSurface(icon);
}

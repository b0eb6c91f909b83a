/*
 * Expands the palette-indexed application icon to 32-bit ARGB and hands it to SDL as the window's
 * icon.
 */
#include "platform/displays/sdl/window_icon.h"

#include <SDL.h>

#include "platform/graphics/screen.h"

void AppIconArgb(uint32_t* argb) {
  for (int i = 0; i < AppIconSide * AppIconSide; ++i) {
    const uint8_t index = AppIconPixels[i];
    argb[i] = index == AppIconTransparent ? 0 : 0xFF000000u | Palette[index & 0x0F];
  }
}

void SetWindowIcon(SDL_Window* window) {
  if (window == nullptr) return;
  uint32_t argb[AppIconSide * AppIconSide];
  AppIconArgb(argb);
  // The surface uses argb in place without copying, so the array must outlive it, as it does here.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(argb, AppIconSide, AppIconSide, 32,
                                                         AppIconSide * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
  SDL_FreeSurface(icon);
}

#pragma once
// The window's own icon: the application's icon picture, built with the program.
#include <cstdint>

struct SDL_Window;

constexpr int AppIconSide = 32;
// Palette indices row after row; AppIconTransparent where the desktop shows through.
constexpr uint8_t AppIconTransparent = 255;
extern const uint8_t AppIconPixels[AppIconSide * AppIconSide];

// The picture as 0xAARRGGBB pixels, row after row.
void AppIconArgb(uint32_t* argb);
// Gives the window the application's icon.
void SetWindowIcon(SDL_Window* window);

#pragma once
// The window's own icon: the application's icon picture, built with the program.
#include <cstdint>

struct SDL_Window;

constexpr int kAppIconSide = 32;
// kPalette indices row after row; kAppIconTransparent where the desktop shows through.
constexpr uint8_t kAppIconTransparent = 255;
extern const uint8_t kAppIconPixels[kAppIconSide * kAppIconSide];

// The picture as 0xAARRGGBB pixels, row after row.
void AppIconArgb(uint32_t* argb);
// Gives the window the application's icon.
void SetWindowIcon(SDL_Window* window);

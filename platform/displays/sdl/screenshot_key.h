#pragma once
// Ctrl+F5 in the window saves a picture of the screen; the program never sees the key.

struct SDL_KeyboardEvent;

// True when the key was the picture key (taken, a picture saved unless it repeats).
bool ScreenshotKey(const SDL_KeyboardEvent& key);

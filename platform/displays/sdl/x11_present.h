#pragma once
// Sends changed areas of SDL's window surface to the X server as image data in
// the request stream. SDL's own update waits for the server's reply after every
// put (a round trip, so one more wake-up for each pointer move or saver step);
// data that travels with the request needs no such wait, and the surface may be
// drawn into again as soon as the call returns.
#include <string>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

// False when it cannot (not X11, an unusual surface format, the connection
// lost) or should not (more data than the socket takes at once): the caller
// then uses SDL's update.
bool X11SendRects(SDL_Window* window, SDL_Surface* surface, const SDL_Rect* rects, int count);
// The title as WM_NAME holds it, in Latin-1: characters beyond it become their
// nearest ASCII form ("-" for a dash, "?" for the rest), control characters go.
std::string Latin1Title(const char* utf8);
// Sets the window's title (UTF-8: _NET_WM_NAME, and WM_NAME in Latin-1) without the server's notice of the changed
// property coming back: a title that changes every second then wakes the
// program once a second, not twice. Falls back to SDL's call alone.
void X11SetTitle(SDL_Window* window, const char* utf8);
// Forgets what it kept of a window that goes away.
void X11ForgetWindow(SDL_Window* window);

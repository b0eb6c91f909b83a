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
// The picture's surface where SDL has none for the window's visual (a 30-bit
// screen): 0xRRGGBB pixels of the window's size, which X11SendConverted sends
// converted to the visual. nullptr where SDL's own surface serves, or where the
// visual cannot show the picture at all (8-bit colour maps): that is said on
// standard error, once for the window.
SDL_Surface* X11ConvertedSurface(SDL_Window* window);
// Sends these areas of that surface; false when there is none.
bool X11SendConverted(SDL_Window* window, const SDL_Rect* rects, int count);
// The window's size as the X server has it (one round trip); false when SDL
// does not run on X11.
bool X11WindowSize(SDL_Window* window, int& w, int& h);
// Forgets what it kept of a window that goes away.
void X11ForgetWindow(SDL_Window* window);

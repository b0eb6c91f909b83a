#pragma once
// The X server under SDL's window going away. Xlib's own answer is exit(), whose
// static destructors would then wait on the dead connection; instead the loss
// ends the program like a hangup, through the run time's exit procedure.
#include <cstdint>

struct SDL_Window;

// Watches the connection of this window when SDL runs on X11 (a no-op otherwise).
void WatchX11Connection(SDL_Window* window);
// Whether the connection was lost: nothing may call SDL's video any more.
bool X11ConnectionLost();
// Runs calls(window) unless the connection is lost. A loss found meanwhile ends
// them at once, in whatever Xlib call found it: Xlib's waits would spin on the
// dead connection. Returns whether they ran to their end. Nothing of Xlib may be
// called from there on.
bool X11RunUnlessLost(void (*calls)(SDL_Window*), SDL_Window* window);
// The connection's socket, to sleep on until input arrives; -1 when SDL runs
// on something other than X11.
int X11ConnectionFd();
// Whether input may be waiting on the connection: events Xlib holds, or data on
// the socket (one system call, against the dozen of SDL's pump). True when SDL
// does not run on X11.
bool X11InputWaiting();
// How many times X11InputWaiting has looked since the program started.
uint64_t X11InputLooks();
// Xlib reads the user's resource files (~/.Xdefaults and the host's) again at
// every XGetDefault while the server holds no RESOURCE_MANAGER and the files
// give nothing: the X cursor library asks seven times for one cursor. Reads
// them once, as Xlib would, and keeps the result (empty too) for the
// connection. A no-op where the server holds resources or SDL is not on X11.
void X11ReadResourcesOnce(SDL_Window* window);
// Gives back what X11ReadResourcesOnce kept, before the connection closes
// (after a loss it is only forgotten).
void X11ForgetResources();

/* Preloaded into the game by scripts/measure-window: attaches SDL's virtual
   game controller as the window opens, so that the idle figures can be taken
   with a gamepad attached on a machine that has none. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  static SDL_Window* (*real)(const char*, int, int, int, int, Uint32) = NULL;
  if (real == NULL) real = (SDL_Window * (*)(const char*, int, int, int, int, Uint32)) dlsym(RTLD_NEXT, "SDL_CreateWindow");
  SDL_Window* window = real(title, x, y, w, h, flags);
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, 0);
  if (index >= 0) SDL_JoystickOpen(index);
  return window;
}

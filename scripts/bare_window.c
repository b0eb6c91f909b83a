/* A bare SDL window for scripts/measure-window to compare the game with: the
   same window surface, one picture, then SDL_WaitEvent until it is closed.
   Each pointer move and each key press is answered with one small update (a
   16 x 16 square under the pointer, a 32 x 32 one at the top left for a key),
   the least a program that shows its input does.
   Arguments: the window's width and height (640 x 480 without). */
#include <SDL.h>
#include <stdlib.h>

static void Answer(SDL_Window* window, SDL_Surface* surface, SDL_Rect r, Uint32 color) {
  SDL_FillRect(surface, &r, color);
  SDL_UpdateWindowSurfaceRects(window, &r, 1);
}

int main(int argc, char** argv) {
  const int w = argc > 2 ? atoi(argv[1]) : 640, h = argc > 2 ? atoi(argv[2]) : 480;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Labyrinthe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
  if (window == NULL) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  const Uint32 blue = SDL_MapRGB(surface->format, 0, 0, 170), yellow = SDL_MapRGB(surface->format, 255, 255, 85);
  SDL_FillRect(surface, NULL, blue);
  SDL_UpdateWindowSurface(window);
  int keys = 0;
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(window);
    if (event.type == SDL_MOUSEMOTION) {
      const SDL_Rect r = {event.motion.x - 8, event.motion.y - 8, 16, 16};
      Answer(window, surface, r, (event.motion.x & 1) ? yellow : blue);
    }
    if (event.type == SDL_KEYDOWN) {
      const SDL_Rect r = {0, 0, 32, 32};
      Answer(window, surface, r, (++keys & 1) ? yellow : blue);
    }
  }
  SDL_Quit();
  return 0;
}

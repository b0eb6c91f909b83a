// A key's way through the game's view tree on the headless display: the
// application, its menu bar with four menus, the tool panel and the maze, as
// the player meets them at the main screen. A player move (the maze draws two
// squares) and a key that no view takes (the dispatch alone).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <tuple>

#include "app/application.h"
#include "game/maze.h"
#include "game/maze_application.h"
#include "help/help_unit.h"
#include "settings/settings_unit.h"
#include "support/headless_fixture.h"
#include "views/event.h"
#include "views/mouse.h"
#include "windows/icon_file.h"

namespace {

struct MainScreen {
  MainScreen() {
    ResetPlatform();
    setenv("BGIDRIV", "HEADLESS;2", 1);
    DetectMouse();
    InitApplicationUnit();
    SetIconFile(518, "STDICONS.QZI");
    InitHelpUnit();
    InitSettingsUnit();
    Headless()->Key(kbEnter);  // the welcome box
    app = new MazeApplication;
    Maze& maze = *app->TheMaze;
    maze.Draw();
    // A way open from the start: the move there and back.
    for (const auto& [dx, dy, there, back] : {std::tuple{1, 0, kbRight, kbLeft}, std::tuple{0, 1, kbDown, kbUp}}) {
      if (maze.Square(maze.PlayerX + dx, maze.PlayerY + dy) == sqOpen) {
        keys[0] = there;
        keys[1] = back;
        break;
      }
    }
  }
  ~MainScreen() {
    app->Done(true);
    ResetPlatform();
  }
  void Send(uint16_t key) {
    Event event;
    event.Kind = evKey;
    event.KeyCode = key;
    app->HandleEvent(event);
  }
  MazeApplication* app = nullptr;
  uint16_t keys[2] = {0, 0};
};

void BM_DispatchPlayerMove(benchmark::State& state) {
  MainScreen screen;
  if (screen.keys[0] == 0) {
    state.SkipWithError("no open way from the start");
    return;
  }
  int i = 0;
  for (auto _ : state) screen.Send(screen.keys[i++ & 1]);
}
BENCHMARK(BM_DispatchPlayerMove);

// A key no view takes and no short-cut: every view asked, nothing drawn.
void BM_DispatchUnusedKey(benchmark::State& state) {
  MainScreen screen;
  constexpr uint16_t kbCtrlQ = 0x1011;
  for (auto _ : state) screen.Send(kbCtrlQ);
}
BENCHMARK(BM_DispatchUnusedKey);

}  // namespace

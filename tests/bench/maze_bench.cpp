// Maze generation, drawing and solution at the largest size, on the headless display.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/application.h"
#include "game/maze.h"
#include "platform/graphics/graph.h"
#include "support/headless_fixture.h"
#include "views/mouse.h"

namespace {

struct MazeScene {
  MazeScene() {
    ResetPlatform();
    setenv("BGIDRIV", "HEADLESS;2", 1);
    DetectMouse();
    InitApplicationUnit();
    new Application("Bench");
    maze = new Maze(0, 18, int16_t(GetMaxX() - 118), int16_t(GetMaxY() - 50), 100, 90);
    TheApplication->Insert(maze);
  }
  ~MazeScene() { TheApplication->Done(true); }
  Maze* maze;
};

// Generate alone (the maze is not drawn), with its progress window on screen.
void BM_Generate100x90(benchmark::State& state) {
  MazeScene scene;
  for (auto _ : state) scene.maze->Generate();
}
BENCHMARK(BM_Generate100x90)->Unit(benchmark::kMillisecond);

void BM_Draw100x90(benchmark::State& state) {
  MazeScene scene;
  for (auto _ : state) scene.maze->Draw();
}
BENCHMARK(BM_Draw100x90)->Unit(benchmark::kMillisecond);

void BM_Solve100x90(benchmark::State& state) {
  MazeScene scene;
  scene.maze->Draw();
  for (auto _ : state) scene.maze->Solve();
}
BENCHMARK(BM_Solve100x90)->Unit(benchmark::kMillisecond);

}  // namespace

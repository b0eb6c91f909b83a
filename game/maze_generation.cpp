#include <cstring>
#include <utility>

#include "app/application.h"
#include "app/screen_saver.h"
#include "game/maze.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "platform/pc/clock.h"
#include "platform/pc/random.h"
#include "platform/pc/speaker.h"
#include "windows/progress_bar.h"
#include "windows/window.h"

namespace {

// The progress window in the middle of the screen while generation runs, with
// a bar over the rows, and the tone of each joined cell on the speaker.
class ProgressWindow : public GenerationObserver {
 public:
  ProgressWindow()
      : window_(new Window((GetMaxX() - 300) / 2, (GetMaxY() - 140) / 2, (GetMaxX() + 300) / 2,
                           (GetMaxY() + 140) / 2, "Génération en cours..."_cp, 14, 0)),
        bar_(new ProgressBar(5, 35, 274, 24, false)) {
    window_->Insert(bar_);
    TheApplication->Insert(window_);
  }
  void RowsToDo(int rows) override { bar_->SetRange(0, 0, int16_t(rows)); }
  void RowDone(int row) override { bar_->SetValue(int16_t(row)); }
  void Tone(unsigned hertz) override {
    NoSound();
    Sound(hertz);
  }
  void Silence() override { NoSound(); }
  // Puts back the screen the window covered.
  void Close() {
    Delete(TheApplication, window_);
    window_->Done(true);
  }

 private:
  Window* window_;
  ProgressBar* bar_;
};

RandomSource draw_hook;

}  // namespace

void SetMazeDrawHook(RandomSource hook) { draw_hook = std::move(hook); }

Maze::Maze(int16_t x, int16_t y, int16_t width, int16_t height, int16_t maze_width,
           int16_t maze_height)
    : View(x, y, width, height, 0), MazeGrid(maze_width, maze_height) {
  Generate();
}

Maze::Maze(int16_t x, int16_t y, int16_t width, int16_t height, int16_t maze_width,
           int16_t maze_height, uint32_t number)
    : View(x, y, width, height, 0), MazeGrid(maze_width, maze_height) {
  Generate(number);
}

void Maze::KeepForTakeBack() {
  // The grid as it was played: the size may already be the next maze's.
  if (!Clock.Started()) return;
  if (previous_ == nullptr) previous_ = std::make_unique<Previous>();
  std::memcpy(previous_->Grid, Grid, sizeof Grid);
  previous_->MazeWidth = PlayedWidth;
  previous_->MazeHeight = PlayedHeight;
  previous_->PlayerX = PlayerX;
  previous_->PlayerY = PlayerY;
  previous_->Number = Number;
  previous_->Day = Day;
  // A won maze comes back with the player one step before the exit's opening.
  if (PlayerX == 2 * PlayedWidth + 1 && PlayerY == 2 * PlayedHeight) previous_->PlayerX = int16_t(2 * PlayedWidth);
  previous_->Left = left_;
  previous_->SolutionShown = SolutionShown;
  previous_->Seconds = Clock.Seconds(Now());
}

bool Maze::TakeBack() {
  if (previous_ == nullptr) return false;
  const std::unique_ptr<Previous> back = std::move(previous_);
  std::memcpy(Grid, back->Grid, sizeof Grid);
  MazeWidth = PlayedWidth = back->MazeWidth;
  MazeHeight = PlayedHeight = back->MazeHeight;
  PlayerX = back->PlayerX;
  PlayerY = back->PlayerY;
  Number = back->Number;
  Day = back->Day;
  SetScale();
  left_ = back->Left;
  SolutionShown = back->SolutionShown;
  on_path_.reset();
  Won = false;
  Clock.Start(Now() - back->Seconds);
  if (Clock.StartTime() < 0) Clock.Start(Now() - back->Seconds + kSecondsPerDay);
  if (State & stExposed) Draw();
  return true;
}

void Maze::Generate() { Generate(static_cast<uint32_t>(Random(int(kMazeNumbers)))); }

void Maze::Generate(uint32_t number) {
  KeepForTakeBack();
  Number = number % kMazeNumbers;
  Day = 0;
  Clock = MazeClock{};  // no time shown until the new maze stands
  Won = false;
  PlayedWidth = MazeWidth;
  PlayedHeight = MazeHeight;
  PlayerX = 2;
  PlayerY = 2;
  SetScale();
  left_.reset();  // a new maze starts with an empty trail
  on_path_.reset();
  SolutionShown = false;
  ProgressWindow progress;
  if (draw_hook) MazeGrid::Generate(draw_hook, progress);
  else MazeGrid::Generate(Number, progress);
  progress.Close();
  Clock.Start(Now());
}

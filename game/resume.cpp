// Resume where you left: the maze in progress is kept when the game ends (a
// confirmed quit, a termination signal, the page hidden or closed) and offered
// again after the welcome box of the next run.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/application.h"
#include "app/screen_saver.h"
#include "controls/message_box.h"
#include "game/maze.h"
#include "game/maze_application.h"
#include "game/saved_game.h"
#include "platform/display.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/clock.h"
#include "platform/pc/runtime.h"

namespace {

// Standard error takes UTF-8, as the terminal shows it.
void Say(const std::string& line) {
  std::fputs(("qzlaby : " + line + "\n").c_str(), stderr);
  std::fflush(stderr);
}

void KeepOnHide() {
  if (auto* game = dynamic_cast<MazeApplication*>(TheApplication)) game->KeepGameInProgress();
}

SavedGame GameOf(const Maze& maze) {
  SavedGame game;
  std::memcpy(game.Maze.Grid, maze.Grid, sizeof maze.Grid);
  game.Maze.MazeWidth = maze.MazeWidth;
  game.Maze.MazeHeight = maze.MazeHeight;
  game.Number = maze.Number;
  game.Day = maze.Day;
  game.PlayerX = maze.PlayerX;
  game.PlayerY = maze.PlayerY;
  for (int x = 1; x <= 2 * maze.MazeWidth + 1; ++x)
    for (int y = 1; y <= 2 * maze.MazeHeight + 1; ++y) game.Left[SquareIndex(x, y)] = maze.LeftByPlayer(x, y);
  game.SolutionShown = maze.SolutionShown;
  game.Seconds = maze.Clock.Seconds(Now());
  return game;
}

}  // namespace

void Maze::PutBack(const SavedGame& game) {
  std::memcpy(Grid, game.Maze.Grid, sizeof Grid);
  MazeWidth = PlayedWidth = game.Maze.MazeWidth;
  MazeHeight = PlayedHeight = game.Maze.MazeHeight;
  Number = game.Number;
  Day = game.Day;
  PlayerX = game.PlayerX;
  PlayerY = game.PlayerY;
  left_ = game.Left;
  on_path_.reset();
  SolutionShown = game.SolutionShown;
  Won = false;
  SetScale();
  Clock.Start(Now() - game.Seconds);
  if (Clock.StartTime() < 0) Clock.Start(Now() - game.Seconds + kSecondsPerDay);
  if (State & stExposed) Draw();
}

void MazeApplication::OfferToResume(bool named) {
  // A maze named at the start (--maze, a shared link) is what the player asked
  // for: no offer; the kept maze stays until this one is kept in its place.
  if (named) {
    resume_settled_ = true;
    SetKeepHook(KeepOnHide);
    return;
  }
  SavedGame game;
  const char* why = "";
  switch (ReadSavedGame(game, why)) {
    case SavedGameRead::kNone:
      break;
    case SavedGameRead::kUnreadable:
      Say("le labyrinthe gardé dans " + SavedGameName() + " ne peut pas être repris (" + std::string(why) +
          ") ; il est oublié.");
      ForgetSavedGame();
      break;
    case SavedGameRead::kRead: {
      const uint16_t answer = ExecView(
          new MessageBox(std::string("\r\r\x03") + "Reprendre le labyrinthe en cours ?"_cp, mtConfirm, mbYes | mbNo, 62,
                         hcResume),
          nullptr);
      // Closing the window over the question answers nothing: the kept maze
      // stays for the next start, and this run keeps none.
      if (answer == cmdCancel && CloseRequested()) return;
      if (answer == cmdYes) {
        TheMaze->PutBack(game);
      } else {
        ForgetSavedGame();
      }
      break;
    }
  }
  resume_settled_ = true;
  SetKeepHook(KeepOnHide);
}

void MazeApplication::KeepGameInProgress() {
  // Before the offer is settled the kept game is the last run's, still to be
  // offered; after a run-time error the maze may be half made: the kept game
  // stays as it was.
  if (!resume_settled_ || ErrorAddr != nullptr) return;
  try {
    // Generated (its clock started) and not won: the maze is in progress.
    if (TheMaze != nullptr && TheMaze->Clock.Started() && !TheMaze->Won) {
      if (!WriteSavedGame(GameOf(*TheMaze))) Say("le labyrinthe en cours n'a pas pu être gardé.");
    } else {
      ForgetSavedGame();
    }
  } catch (...) {
    Say("le labyrinthe en cours n'a pas pu être gardé.");
  }
}

void MazeApplication::Done(bool release) {
  if (TheApplication == this) {
    KeepGameInProgress();
    resume_settled_ = false;
    SetKeepHook(nullptr);
  }
  Application::Done(release);
}

// Shift with an arrow walks the player to the next junction, on the headless
// display: where the passage branches, turns or ends, or the exit; a bare arrow
// still takes one step, and any key stops the walk.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "controls/message_box.h"
#include "game/maze.h"
#include "game/maze_application.h"
#include "platform/display.h"
#include "platform/displays/gamepad_map.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/pc/clock.h"
#include "platform/pc/bios_keyboard.h"
#include "sessions/session_support.h"
#include "views/event.h"

using namespace session;

namespace {

class JunctionSession : public ProgramDirSession {
 protected:
  void Quit() { Display().Keys({kbAltX, Plain('o')}); }
};

// Runs the check once a walk started by the last key has surely ended: a walk
// takes a step every repeat delay, and a check comes after half a second.
void AfterTheWalk(std::function<void()> fn) {
  Headless()->Wait(10 * 1000);
  Check(std::move(fn));
}

bool Open(const Maze& maze, int x, int y) { return maze.Square(x, y) == sqOpen; }

// Walking right on [x, 2] from the left, the square is a plain corridor: walls
// above and below, open ahead.
bool Corridor(const Maze& maze, int x, int y) {
  return !Open(maze, x, y - 1) && !Open(maze, x, y + 1) && Open(maze, x + 1, y);
}

// A passage along the top row from [2, 2] to [9, 2], a way down at [6, 3] and a
// wall at [10, 2]; the player at the start.
void TopPassage() {
  Maze* maze = TheMaze();
  for (int x = 2; x <= 12; ++x) {
    maze->Square(x, 2) = x <= 9 ? sqOpen : 1;
    maze->Square(x, 3) = x == 6 ? sqOpen : 1;
  }
  maze->Draw();
}

TEST_F(JunctionSession, ShiftRightFromTheStartStopsAtTheNextJunction) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  d.Key(kbRight, kShiftLeft);
  AfterTheWalk([] {
    const Maze& maze = *TheMaze();
    const int stop = maze.PlayerX;
    ASSERT_EQ(maze.PlayerY, 2);
    ASSERT_GT(stop, 2) << "the first square right of the start is open in this maze";
    // Every square walked through is a corridor; the one it stops on is not.
    for (int x = 3; x < stop; ++x) EXPECT_TRUE(Corridor(maze, x, 2)) << x;
    EXPECT_FALSE(Corridor(maze, stop, 2));
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

TEST_F(JunctionSession, ShiftStopsAtABranchAndAnEndABareArrowTakesOneStep) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check(TopPassage);
  int presents = 0;
  Check([&] { presents = d.Presents(); });
  d.Key(kbRight, kShiftLeft);
  AfterTheWalk([&] {
    EXPECT_EQ(TheMaze()->PlayerX, 6);  // the way down branches off
    EXPECT_EQ(TheMaze()->PlayerY, 2);
    // Each of the four steps was shown.
    EXPECT_GE(d.Presents() - presents, 4);
    EXPECT_TRUE(TheMaze()->LeftByPlayer(5, 2));
  });
  d.Key(kbRight);
  Check([] { EXPECT_EQ(TheMaze()->PlayerX, 7); });
  d.Key(kbRight, kShiftRight);
  AfterTheWalk([] { EXPECT_EQ(TheMaze()->PlayerX, 9); });  // the passage ends
  d.Key(kbRight, kShiftLeft);
  AfterTheWalk([] { EXPECT_EQ(TheMaze()->PlayerX, 9); });  // a wall ahead: no step
  d.Key(kbLeft, kShiftLeft);
  AfterTheWalk([] { EXPECT_EQ(TheMaze()->PlayerX, 6); });
  d.Key(kbDown, kShiftLeft);
  AfterTheWalk([] {
    EXPECT_EQ(TheMaze()->PlayerX, 6);
    EXPECT_GE(TheMaze()->PlayerY, 3);
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

// A gamepad in the browser's numbering (the page's; the window's comes through
// SDL's to the same rows): a shoulder held with the d-pad runs to the next
// junction as Shift does; let go, the d-pad takes one step again. (That a
// held run does not repeat is the host input's test.)
TEST_F(JunctionSession, AShoulderHeldWithTheDpadRunsToTheNextJunctionOnce) {
  HeadlessDisplay& d = Display();
  const auto pad = [](int button, bool down) {
    static_cast<MemoryDisplay*>(CurrentDisplay())->Input().PadButtonChange(0, PadButtonForWeb(button), down,
                                                                            MonotonicMilliseconds());
  };
  constexpr int kShoulder = 4, kRight = 15;
  d.Key(kbEnter);
  Check(TopPassage);
  Check([&] {
    pad(kShoulder, true);
    pad(kRight, true);
  });
  AfterTheWalk([] { EXPECT_EQ(TheMaze()->PlayerX, 6); });  // the way down branches off
  Check([&] {
    pad(kRight, false);
    pad(kShoulder, false);
    pad(kRight, true);
    pad(kRight, false);
  });
  Check([] { EXPECT_EQ(TheMaze()->PlayerX, 7); });
  Quit();
  EXPECT_EQ(Run(), 0);
}

TEST_F(JunctionSession, AnyKeyStopsTheWalk) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check([] {
    Maze* maze = TheMaze();
    for (int x = 2; x <= 2 * maze->MazeWidth; ++x) {
      maze->Square(x, 2) = sqOpen;
      maze->Square(x, 3) = 1;
    }
    maze->Draw();
  });
  d.Key(kbRight, kShiftLeft);
  // Two and a half steps' time later, a key: the walk stops, and the key does nothing else.
  d.Wait(InputRepeatDelay() * 5 / 2);
  d.Key(Plain('x'));
  Check([] {
    const Maze& maze = *TheMaze();
    EXPECT_GE(maze.PlayerX, 4);  // steps went on while no key came
    EXPECT_LT(maze.PlayerX, 2 * maze.MazeWidth);
    EXPECT_EQ(BiosKeyCount(), 0);
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

// Along a straight passage into the exit's opening the walk ends there, and the
// game is won as by a step.
TEST_F(JunctionSession, TheWalkEndsAtTheExitAndWins) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check([] {
    Maze* maze = TheMaze();
    const int y = 2 * maze->MazeHeight;
    for (int x = 2; x <= 2 * maze->MazeWidth + 1; ++x) {
      maze->Square(x, y) = sqOpen;
      maze->Square(x, y - 1) = 1;
    }
    maze->PlayerX = 2;
    maze->PlayerY = int16_t(y);
    maze->Draw();
  });
  d.Key(kbRight, kShiftLeft);
  AfterTheWalk([] {
    const Maze& maze = *TheMaze();
    EXPECT_EQ(maze.PlayerX, 2 * maze.MazeWidth + 1);
    ASSERT_NE(ModalStack, nullptr);
    EXPECT_NE(dynamic_cast<MessageBox*>(ModalStack->Executed), nullptr) << "the win's box";
  });
  d.Key(Plain('n'));
  Quit();
  EXPECT_EQ(Run(), 0);
}

}  // namespace

// A gamepad and a touch walk in the game, as the host input layer hands them on:
// a held direction walks at the repeat delay until let go, a swipe steps as
// many squares as it travelled.
#include <gtest/gtest.h>

#include "game/maze.h"
#include "game/maze_application.h"
#include "platform/display.h"
#include "platform/pc/bios_keyboard.h"
#include "sessions/session_support.h"
#include "views/event.h"

using namespace session;

namespace {

class PadTouchSession : public ProgramDirSession {
 protected:
  // A passage along the top row from the start to [40, 2]; nothing else opens from it.
  void OpenTopRow() {
    Display().Key(kbEnter);
    Check([] {
      Maze* maze = TheMaze();
      for (int x = 2; x <= 40; ++x) {
        maze->Square(x, 2) = sqOpen;
        maze->Square(x, 1) = maze->Square(x, 3) = sqWall;
      }
      maze->Square(41, 2) = sqWall;
      maze->Draw();
    });
  }
  void Quit() { Display().Keys({kbAltX, Plain('o')}); }
};

// Held for three and a half repeat delays: the press and three repeats, then
// nothing more once let go.
TEST_F(PadTouchSession, AHeldDirectionWalksAtTheRepeatDelayUntilLetGo) {
  struct Case {
    const char* name;
    bool touch;
  };
  for (const Case c : {Case{"gamepad", false}, Case{"touch walk", true}}) {
    SCOPED_TRACE(c.name);
    HeadlessDisplay& d = Display();
    d.Reset();
    OpenTopRow();
    const uint32_t repeat = InputRepeatDelay();
    if (c.touch) d.TouchWalk(kbRight);
    else d.PadButton(0, kbRight, true);
    d.Wait(repeat * 7 / 2);
    if (c.touch) d.TouchWalk(0);
    else d.PadButton(0, kbRight, false);
    Check([] { EXPECT_EQ(TheMaze()->PlayerX, 6); });
    d.Wait(repeat * 4);
    Check([] {
      EXPECT_EQ(TheMaze()->PlayerX, 6);
      EXPECT_EQ(BiosKeyCount(), 0);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
  }
}

TEST_F(PadTouchSession, ASwipeStepsTheSquaresItTravelled) {
  HeadlessDisplay& d = Display();
  OpenTopRow();
  d.Swipe(kbRight, 3);
  Check([] { EXPECT_EQ(TheMaze()->PlayerX, 5); });
  d.Swipe(kbLeft, 2);
  Check([] { EXPECT_EQ(TheMaze()->PlayerX, 3); });
  Quit();
  EXPECT_EQ(Run(), 0);
}

}  // namespace

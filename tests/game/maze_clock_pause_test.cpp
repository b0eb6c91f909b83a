// The game's clock through pauses: paused time never counts, across midnight too.
#include <gtest/gtest.h>

#include "game/maze_clock.h"
#include "platform/pc/clock.h"

TEST(MazeClockPause, PausedTimeIsLeftOutOfThePlayedTime) {
  struct Case {
    const char* what;
    int32_t start, pause, unpause, now, played;
  };
  const Case cases[] = {
      {"a pause of 100 s", 1000, 1010, 1110, 1125, 25},
      {"a pause over midnight", kSecondsPerDay - 20, kSecondsPerDay - 10, 30, 45, 25},
      {"a pause at once", 500, 500, 900, 901, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MazeClock clock;
    clock.Start(c.start);
    clock.Pause(c.pause);
    EXPECT_TRUE(clock.Paused());
    EXPECT_FALSE(clock.Running());
    EXPECT_EQ(clock.Seconds(c.unpause), c.pause - c.start < 0 ? c.pause - c.start + kSecondsPerDay
                                                                : c.pause - c.start);
    clock.Unpause(c.unpause);
    EXPECT_FALSE(clock.Paused());
    EXPECT_TRUE(clock.Running());
    EXPECT_EQ(clock.Seconds(c.now), c.played);
    EXPECT_EQ(clock.StartTime(), c.start);  // the maze's start stays
  }
}

TEST(MazeClockPause, PausesAddUpAndANewStartForgetsThem) {
  MazeClock clock;
  clock.Pause(10);  // not started: nothing to pause
  EXPECT_FALSE(clock.Paused());
  clock.Start(100);
  clock.Pause(110);
  clock.Unpause(150);
  clock.Pause(160);
  clock.Pause(170);  // already paused: the first pause holds
  clock.Unpause(200);
  EXPECT_EQ(clock.Seconds(205), 25);
  clock.Stop(205);  // the win
  clock.Pause(206);  // a stopped clock takes no pause
  EXPECT_FALSE(clock.Paused());
  EXPECT_EQ(clock.Seconds(300), 25);
  clock.Resume();
  EXPECT_EQ(clock.Seconds(300), 120);
  clock.Start(400);
  EXPECT_EQ(clock.Seconds(410), 10);
  clock.Unpause(420);  // not paused: nothing changes
  EXPECT_EQ(clock.Seconds(430), 30);
}

TEST(MazeClockPause, TheStatusSaysPauseWhilePaused) {
  EXPECT_EQ(MazeStatusText({40, 36, 48213, 83}), "Labyrinthe — 40 × 36 n° 48213 — 1:23");
  EXPECT_EQ(MazeStatusText({40, 36, 48213, 83, true}), "Labyrinthe — 40 × 36 n° 48213 — 1:23 — pause");
}

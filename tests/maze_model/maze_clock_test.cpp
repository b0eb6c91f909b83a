// The time played on a maze: running, standing at the win, running on, across
// midnight, and the status text.
#include "game/maze_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(MazeClock, RunsStandsAndRunsOn) {
  MazeClock clock;
  EXPECT_FALSE(clock.Started());
  EXPECT_FALSE(clock.Running());
  clock.Start(1000);
  EXPECT_TRUE(clock.Running());
  EXPECT_EQ(clock.Seconds(1083), 83);
  clock.Stop(1090);
  EXPECT_FALSE(clock.Running());
  EXPECT_EQ(clock.Seconds(2000), 90);  // frozen
  clock.Stop(2000);                     // already standing: the win time stays
  EXPECT_EQ(clock.Seconds(2000), 90);
  clock.Resume();
  EXPECT_EQ(clock.Seconds(2000), 1000);  // the same maze, the same start
  clock.Start(86390);
  EXPECT_EQ(clock.Seconds(15), 25);  // across midnight
}

TEST(MazeClock, TheStatusText) {
  EXPECT_EQ(FormatClock(0), "0:00");
  EXPECT_EQ(FormatClock(83), "1:23");
  EXPECT_EQ(FormatClock(725), "12:05");
  EXPECT_EQ(FormatClock(3723), "1:02:03");
  // The size, the number that makes the maze, the time.
  EXPECT_EQ(MazeStatusText({40, 36, 48213, 83}), "Labyrinthe — 40 × 36 n° 48213 — 1:23");
  EXPECT_EQ(MazeStatusText({10, 8, 0, 3723}), "Labyrinthe — 10 × 8 n° 0 — 1:02:03");
  EXPECT_EQ(MazeStatusText({100, 90, 65535, 0}), "Labyrinthe — 100 × 90 n° 65535 — 0:00");
}

}  // namespace

// The kept game's bytes: every field and every square, at the smallest and the
// largest size, comes back from its file as it went in; the file has the one
// size a record file keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/saved_game.h"

namespace {

SavedGame Generated(int width, int height, uint32_t seed) {
  SavedGame game;
  game.Maze.MazeWidth = int16_t(width);
  game.Maze.MazeHeight = int16_t(height);
  std::mt19937 random(seed);
  GenerationObserver quiet;
  game.Maze.Generate([&random](int n) { return n <= 0 ? 0 : int(random() % uint32_t(n)); }, quiet);
  return game;
}

TEST(SavedGameTest, EveryFieldAndSquareComesBackAtTheSmallestAndLargestSizes) {
  struct Case {
    int width, height;
    int player_x, player_y;  // an open square near the exit
  };
  for (const Case& c : {Case{10, 8, 20, 16}, Case{100, 90, 200, 180}, Case{37, 11, 74, 22}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    SavedGame game = Generated(c.width, c.height, uint32_t(c.width * 1000 + c.height));
    ASSERT_EQ(game.Maze.Square(c.player_x, c.player_y), sqOpen);
    game.PlayerX = int16_t(c.player_x);
    game.PlayerY = int16_t(c.player_y);
    // The trail on every open square but the player's, the last square included.
    for (int x = 1; x <= 2 * c.width + 1; ++x)
      for (int y = 1; y <= 2 * c.height + 1; ++y)
        game.Left[SquareIndex(x, y)] = game.Maze.Square(x, y) == sqOpen && !(x == c.player_x && y == c.player_y);
    game.Number = 0xFEDCBA98u;
    game.Day = c.width == 100 ? 20270104 : 0;
    game.SolutionShown = c.width == 10;
    game.Seconds = 86399;
    const std::vector<uint8_t> bytes = PackSavedGame(game);
    ASSERT_EQ(bytes.size(), kSavedGameSize);
    SavedGame back;
    const char* why = "";
    ASSERT_TRUE(UnpackSavedGame(bytes, back, why)) << why;
    EXPECT_EQ(back.Maze.MazeWidth, c.width);
    EXPECT_EQ(back.Maze.MazeHeight, c.height);
    EXPECT_EQ(std::memcmp(back.Maze.Grid, game.Maze.Grid, sizeof game.Maze.Grid), 0);
    EXPECT_EQ(back.PlayerX, c.player_x);
    EXPECT_EQ(back.PlayerY, c.player_y);
    EXPECT_EQ(back.Left, game.Left);
    EXPECT_EQ(back.Number, 0xFEDCBA98u);
    EXPECT_EQ(back.Day, game.Day);
    EXPECT_EQ(back.SolutionShown, game.SolutionShown);
    EXPECT_EQ(back.Seconds, 86399);
    EXPECT_EQ(PackSavedGame(back), bytes);
  }
}

// The grid takes one bit a square: the file is the header and two sets of bits.
TEST(SavedGameTest, TheFileHoldsOneBitASquareTwice) {
  EXPECT_EQ(kSavedGameBits, size_t((201 * 181 + 7) / 8));
  EXPECT_EQ(kSavedGameSize, kSavedGameHeader + 2 * kSavedGameBits);
  const std::vector<uint8_t> bytes = PackSavedGame(Generated(10, 8, 3));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3), (std::vector<uint8_t>{'Q', 'S', 1}));
}

}  // namespace

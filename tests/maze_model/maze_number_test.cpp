// A maze is its width, its height and its number: the number's generator, the
// same triple giving the same grid on every machine and compiler, and the
// number of the maze of the day.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/maze_grid.h"
#include "support/maze_paths.h"

namespace {

struct Triple {
  int w, h;
  uint32_t number;
};

MazeGrid Numbered(const Triple& t) {
  MazeGrid grid{int16_t(t.w), int16_t(t.h)};
  GenerationObserver quiet;
  grid.Generate(t.number, quiet);
  return grid;
}

// The grid as print_maze_grid prints it: a line a row, '#' wall, '.' open.
std::string Text(const MazeGrid& grid) {
  std::string text;
  for (int y = 1; y <= 2 * grid.MazeHeight + 1; ++y) {
    for (int x = 1; x <= 2 * grid.MazeWidth + 1; ++x) text += grid.Square(x, y) == sqOpen ? '.' : '#';
    text += '\n';
  }
  return text;
}

// FNV-1a, 64 bits.
uint64_t Hash(const std::string& text) {
  uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) hash = (hash ^ uint8_t(c)) * 1099511628211ULL;
  return hash;
}

// The first outputs of the generator for a few numbers, worked out by hand
// from its definition: the draws are the same wherever it runs.
TEST(MazeNumber, TheGeneratorGivesItsDefinedOutputs) {
  const struct {
    uint32_t number;
    std::vector<uint32_t> outputs;
  } cases[] = {
      {0, {0xE823A24E, 0x7A7ECBD9, 0x89FD6C06}},
      {1, {0x54352D7F, 0x6AC20236, 0x0768DD4C}},
      {48213, {0x89F6B241, 0x507B6581, 0x334A06A1}},
      {65535, {0x358052F2, 0x8D3C1E33, 0x125BB3A5}},
  };
  for (const auto& c : cases) {
    MazeRandom random(c.number);
    std::vector<uint32_t> outputs;
    for (size_t i = 0; i < c.outputs.size(); ++i) outputs.push_back(random.Next());
    EXPECT_EQ(outputs, c.outputs) << c.number;
  }
  // A draw is uniform in 0..n-1 and takes outputs below the short last range again.
  MazeRandom a(7), b(7);
  for (int i = 0; i < 1000; ++i) {
    const int n = 1 + i % 600;
    const int drawn = a.Draw(n);
    ASSERT_GE(drawn, 0);
    ASSERT_LT(drawn, n);
    uint32_t value;
    do value = b.Next();
    while (value < (0u - uint32_t(n)) % uint32_t(n));
    ASSERT_EQ(uint32_t(drawn), value % uint32_t(n)) << i;
  }
  EXPECT_EQ(MazeRandom(9).Draw(0), 0);
}

// Twenty triples, from the smallest size to the largest: each a perfect maze,
// every cell reached from the entrance by exactly one way (W * H - 1 passages
// open between cells, all of them connected), the border closed but for the exit.
TEST(MazeNumber, TwentyTriplesGivePerfectMazes) {
  const Triple triples[] = {
      {10, 8, 0},     {10, 8, 1},       {10, 8, 65535},  {11, 9, 2},      {20, 18, 7},
      {20, 18, 8},    {37, 11, 48213},  {12, 30, 100},   {40, 36, 48213}, {40, 36, 12345},
      {60, 54, 3},    {80, 72, 4},      {100, 90, 0},    {100, 90, 65535}, {100, 8, 55},
      {10, 90, 56},   {53, 47, 31337},  {99, 89, 27182}, {64, 64, 4096},  {25, 75, 777},
  };
  std::set<std::string> grids;
  for (const Triple& t : triples) {
    SCOPED_TRACE(testing::Message() << t.w << "x" << t.h << "-" << t.number);
    const MazeGrid maze = Numbered(t);
    int opened = 0;
    for (int x = 1; x <= 2 * t.w + 1; ++x) {
      for (int y = 1; y <= 2 * t.h + 1; ++y) {
        const uint8_t square = maze.Square(x, y);
        ASSERT_LE(square, sqWall) << x << "," << y;
        const bool border = x == 1 || y == 1 || x == 2 * t.w + 1 || y == 2 * t.h + 1;
        if (x == 2 * t.w + 1 && y == 2 * t.h) EXPECT_EQ(square, sqOpen);
        else if (border || (x % 2 == 1 && y % 2 == 1)) EXPECT_EQ(square, sqWall) << x << "," << y;
        else if (x % 2 == 0 && y % 2 == 0) EXPECT_EQ(square, sqOpen) << x << "," << y;
        else opened += square == sqOpen;
      }
    }
    EXPECT_EQ(opened, t.w * t.h - 1);
    EXPECT_EQ(ReachableCells(maze), t.w * t.h);
    grids.insert(Text(maze));
  }
  EXPECT_EQ(grids.size(), std::size(triples));  // twenty different mazes
}

// The same triple gives the same grid, and these grids, once computed, in
// every build: GCC or clang, any machine. Another number or size gives another.
TEST(MazeNumber, TheSameTripleGivesTheSameGridEverywhere) {
  const struct {
    Triple triple;
    uint64_t hash;
  } golden[] = {
      {{10, 8, 0}, 0x901340d4489e4194},       {{20, 18, 7}, 0xa246ddab0f786f74},
      {{40, 36, 48213}, 0xff10109f142b5334},  {{40, 36, 48214}, 0x7a0d38e8f10ddc32},
      {{60, 54, 1}, 0x3ee2ac068c5a475a},      {{100, 90, 65535}, 0xdf67d3837ba79022},
  };
  for (const auto& g : golden) {
    const Triple& t = g.triple;
    const std::string text = Text(Numbered(t));
    EXPECT_EQ(Text(Numbered(t)), text);
    EXPECT_EQ(Hash(text), g.hash) << t.w << "x" << t.h << "-" << t.number << " 0x" << std::hex << Hash(text);
  }
}

// The maze of the day: 40 x 36, its number a fixed function of the date, the
// same all day for everyone and another the next day.
TEST(MazeNumber, TheMazeOfTheDayComesFromTheDate) {
  EXPECT_EQ(kDailyMazeWidth, 40);
  EXPECT_EQ(kDailyMazeHeight, 36);
  const struct {
    uint32_t date, number;
  } days[] = {{20270104, 56160}, {20270105, 41081}, {20000101, 14333}, {20991231, 60909}};
  std::set<uint32_t> numbers;
  for (const auto& day : days) {
    EXPECT_EQ(DailyMazeNumber(day.date), day.number) << day.date;
    EXPECT_LT(DailyMazeNumber(day.date), kMazeNumbers);
    numbers.insert(DailyMazeNumber(day.date));
  }
  EXPECT_EQ(numbers.size(), std::size(days));
  // A year of days: numbers spread over the range, few of them twice.
  std::set<uint32_t> year;
  for (uint32_t month = 1; month <= 12; ++month)
    for (uint32_t day = 1; day <= 30; ++day) year.insert(DailyMazeNumber(20270000 + month * 100 + day));
  EXPECT_GE(year.size(), 350u);
}

// print_maze_grid's output and exit code for these arguments (stderr dropped).
std::pair<std::string, int> PrintMazeGrid(const std::string& arguments) {
  const std::string command = std::string("'") + PRINT_MAZE_GRID + "' " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The test program prints the grid the game generates, 2H + 1 lines of 2W + 1
// characters; bad arguments end it with code 2 and nothing printed.
TEST(MazeNumber, PrintMazeGridPrintsTheGameGrid) {
  for (const Triple& t : {Triple{10, 8, 0}, Triple{20, 18, 7}, Triple{100, 90, 65535}}) {
    const auto [output, code] =
        PrintMazeGrid(std::to_string(t.w) + " " + std::to_string(t.h) + " " + std::to_string(t.number));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(output, Text(Numbered(t)));
    EXPECT_EQ(output.size(), size_t((2 * t.w + 2) * (2 * t.h + 1)));
  }
  for (const char* bad : {"", "20 18", "20 18 7 1", "9 18 7", "101 18 7", "20 7 7", "20 91 7", "20 18 65536",
                          "20 18 -1", "20 18 7x", "20x18 7", "+20 18 7", "20 18 99999999999"}) {
    const auto [output, code] = PrintMazeGrid(bad);
    EXPECT_EQ(code, 2) << bad;
    EXPECT_EQ(output, "") << bad;
  }
}

}  // namespace

/*
 * Turns a maze in progress into a byte record of fixed size and back, and keeps that record in a
 * file named after the configuration file's save. Writing packs the game and hands the bytes to
 * SaveRecordFile. Reading checks the file's size, loads it whole and passes it to UnpackSavedGame,
 * which tests every field but the maze's number before the caller's game is touched. Packing and
 * unpacking share fixed offsets and one numbering of squares, so a change to one side needs the
 * same change on the other.
 */
#include "game/saved_game.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/pc/clock.h"
#include "platform/pc/dos.h"
#include "settings/config_file.h"
#include "settings/config_location.h"

namespace {

constexpr const char* kExtension = ".SAV";
constexpr uint8_t kSignature[2] = {'Q', 'S'};
// UnpackSavedGame takes this value alone: raising it when the layout changes turns older files
// away instead of misreading them.
constexpr uint8_t kVersion = 1;
constexpr uint8_t kSolutionShown = 0x01;
constexpr const char* kWrongSize = "sa taille n'est pas celle d'une partie";
static_assert(kSavedGameSize <= 0xFFFF, "a record file holds at most 65535 bytes");

// Low byte first, whatever the machine's order: 300 is stored as 2C 01 00 00.
void PutLong(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

uint32_t GetLong(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Only sets bits, so the target bytes must be zero beforehand. Bit 10 lands in byte 1 under the
// mask 4.
void PutBits(uint8_t* at, const SquareSet& bits) {
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) at[i / 8] = uint8_t(at[i / 8] | 1 << (i % 8));
}

SquareSet GetBits(const uint8_t* at) {
  SquareSet bits;
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = (at[i / 8] >> (i % 8) & 1) != 0;
  return bits;
}

// yyyymmdd with a month and a day that a calendar has.
bool PlausibleDate(uint32_t date) {
  // 20240315 splits into 2024, then 202403 % 100 = 3, then 15.
  const uint32_t year = date / 10000, month = date / 100 % 100, day = date % 100;
  return year >= 1970 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// A spanning tree of the cells, walled all round but for the exit: every
// post and border square a wall, every cell open, W x H - 1 open walls
// between cells and every cell reached from (1, 1).
bool PerfectMaze(const MazeGrid& maze) {
  const int w = maze.MazeWidth, h = maze.MazeHeight;
  const int columns = 2 * w + 1, rows = 2 * h + 1;
  int open_walls = 0;
  for (int x = 1; x <= columns; ++x) {
    for (int y = 1; y <= rows; ++y) {
      const bool wall = maze.Square(x, y) == sqWall;
      const bool border = x == 1 || y == 1 || x == columns || y == rows;
      // The exit lies on the right border, so it must be tested before the border rule, which
      // would demand a wall there. A 10 x 8 maze has 21 x 17 squares and its exit at (21, 16).
      if (x == columns && y == 2 * h) {
        if (wall) return false;  // the exit
      } else if (border || (x % 2 == 1 && y % 2 == 1)) {
        if (!wall) return false;
      } else if (x % 2 == 0 && y % 2 == 0) {
        if (wall) return false;
      } else {
        open_walls += !wall;
      }
    }
  }
  // With exactly one open wall fewer than cells (79 for 10 x 8), reaching every cell also proves
  // that there is no loop.
  if (open_walls != w * h - 1) return false;
  std::vector<bool> reached(size_t(w) * size_t(h), false);
  std::vector<std::pair<int, int>> to_visit = {{1, 1}};
  reached[0] = true;
  int count = 1;
  while (!to_visit.empty()) {
    const auto [cx, cy] = to_visit.back();
    to_visit.pop_back();
    for (int d = 0; d < 4; ++d) {
      const int nx = cx + DirectionX(d), ny = cy + DirectionY(d);
      // The exit square is open, so without this test the search would step out of the last cell
      // and index past the end of reached.
      if (nx < 1 || ny < 1 || nx > w || ny > h) continue;
      // Cell (3, 2) is square (6, 4); going right, the wall between is square (7, 4) and the next
      // cell is square (8, 4).
      if (maze.Square(2 * cx + DirectionX(d), 2 * cy + DirectionY(d)) != sqOpen) continue;
      const size_t index = size_t(ny - 1) * size_t(w) + size_t(nx - 1);
      if (reached[index]) continue;
      // Marked when pushed, not when popped, so a cell is counted once even if several neighbours
      // lead to it.
      reached[index] = true;
      ++count;
      to_visit.push_back({nx, ny});
    }
  }
  return count == w * h;
}

}  // namespace

std::vector<uint8_t> PackSavedGame(const SavedGame& game) {
  // Starts all zero: PutBits relies on it, and UnpackSavedGame refuses a set bit outside the maze
  // or after the last square.
  std::vector<uint8_t> bytes(kSavedGameSize, 0);
  bytes[0] = kSignature[0];
  bytes[1] = kSignature[1];
  bytes[2] = kVersion;
  bytes[3] = uint8_t(game.Maze.MazeWidth);
  bytes[4] = uint8_t(game.Maze.MazeHeight);
  bytes[5] = uint8_t(game.PlayerX);
  bytes[6] = uint8_t(game.PlayerY);
  bytes[7] = game.SolutionShown ? kSolutionShown : 0;
  PutLong(&bytes[8], uint32_t(game.Seconds));
  PutLong(&bytes[12], game.Number);
  PutLong(&bytes[16], game.Day);
  // The squares of the maze's size, as far as the grid goes.
  SquareSet walls;
  // The clamp keeps SquareIndex inside the set even when the size given is larger than the grid.
  const int columns = std::clamp(2 * game.Maze.MazeWidth + 1, 0, kGridColumns);
  const int rows = std::clamp(2 * game.Maze.MazeHeight + 1, 0, kGridRows);
  for (int x = 1; x <= columns; ++x)
    for (int y = 1; y <= rows; ++y) walls[SquareIndex(x, y)] = game.Maze.Square(x, y) != 0;
  PutBits(&bytes[kSavedGameHeader], walls);
  PutBits(&bytes[kSavedGameHeader + kSavedGameBits], game.Left);
  return bytes;
}

bool UnpackSavedGame(const std::vector<uint8_t>& bytes, SavedGame& game, const char*& why) {
  // Comes first because every later offset assumes the full length.
  if (bytes.size() != kSavedGameSize) {
    why = kWrongSize;
    return false;
  }
  if (bytes[0] != kSignature[0] || bytes[1] != kSignature[1] || bytes[2] != kVersion) {
    why = "ce n'est pas une partie de ce jeu";
    return false;
  }
  // Checked before the grid is walked: PerfectMaze indexes squares up to 2 * w + 1 and 2 * h + 1.
  const int w = bytes[3], h = bytes[4];
  if (w < 10 || w > kMaxMazeWidth || h < 8 || h > kMaxMazeHeight) {
    why = "la taille du labyrinthe est hors limites";
    return false;
  }
  if ((bytes[7] & ~kSolutionShown) != 0) {
    why = "ce n'est pas une partie de ce jeu";
    return false;
  }
  const uint32_t seconds = GetLong(&bytes[8]);
  // The comparison is unsigned, so a negative time, stored as a huge value, is refused here too.
  if (seconds >= uint32_t(kSecondsPerDay)) {
    why = "le temps de jeu est hors limites";
    return false;
  }
  const uint32_t day = GetLong(&bytes[16]);
  if (day != 0 && !PlausibleDate(day)) {
    why = "la date du labyrinthe du jour n'existe pas";
    return false;
  }
  const SquareSet walls = GetBits(&bytes[kSavedGameHeader]);
  const SquareSet left = GetBits(&bytes[kSavedGameHeader + kSavedGameBits]);
  // The bits after the last square are zero too.
  const size_t last = kSavedGameHeader + 2 * kSavedGameBits - 1;
  const unsigned spare = unsigned(kSavedGameBits * 8 - walls.size());
  // PutBits fills a byte from its low bit, so the spare bits are the high ones: 3 spare bits give
  // 0xFF << 5, kept as 0xE0. With none spare the mask is 0.
  const uint8_t spare_mask = uint8_t(0xFF << (8 - spare));
  SavedGame read;
  read.Maze.MazeWidth = int16_t(w);
  read.Maze.MazeHeight = int16_t(h);
  std::memset(read.Maze.Grid, 0, sizeof read.Maze.Grid);
  bool outside = (bytes[last] & spare_mask) != 0 || (bytes[kSavedGameHeader + kSavedGameBits - 1] & spare_mask) != 0;
  bool left_on_wall = false;
  for (int x = 1; x <= kGridColumns; ++x) {
    for (int y = 1; y <= kGridRows; ++y) {
      const size_t i = SquareIndex(x, y);
      if (x > 2 * w + 1 || y > 2 * h + 1) {
        // Squares beyond this maze's size must be zero in both sets.
        outside = outside || walls[i] || left[i];
        continue;
      }
      read.Maze.Square(x, y) = walls[i] ? sqWall : sqOpen;
      // Only noted here, and reported after the grid and the player have passed, so the reason
      // given is the first that applies in that order.
      left_on_wall = left_on_wall || (walls[i] && left[i]);
    }
  }
  if (outside || !PerfectMaze(read.Maze)) {
    why = "la grille n'est pas un labyrinthe parfait de cette taille";
    return false;
  }
  const int px = bytes[5], py = bytes[6];
  // Must precede the Square call below, which needs a position inside the maze.
  if (px < 1 || py < 1 || px > 2 * w + 1 || py > 2 * h + 1) {
    why = "le joueur est hors du labyrinthe";
    return false;
  }
  if (read.Maze.Square(px, py) != sqOpen) {
    why = "le joueur est dans un mur";
    return false;
  }
  if (px == 2 * w + 1 && py == 2 * h) {
    why = "le labyrinthe est déjà résolu";
    return false;
  }
  if (left_on_wall) {
    why = "les traces du joueur passent dans un mur";
    return false;
  }
  read.PlayerX = int16_t(px);
  read.PlayerY = int16_t(py);
  read.Left = left;
  read.SolutionShown = (bytes[7] & kSolutionShown) != 0;
  read.Seconds = int32_t(seconds);
  read.Number = GetLong(&bytes[12]);
  read.Day = day;
  // The caller's game changes only here, once every check has passed; on failure it keeps its
  // former value.
  game = read;
  return true;
}

std::string SavedGameName() { return ConfigSiblingName(ConfigSaveName(), kExtension); }

SavedGameRead ReadSavedGame(SavedGame& game, const char*& why) {
  const std::string name = SavedGameName();
  if (name.empty()) return SavedGameRead::kNone;
  int16_t handle = -1;
  // What another user may have planted under the name is not followed.
  const int opened = DosOpen(name, dosOpenRead, dosRefuseLink, handle);
  // A missing file or directory is the ordinary case of no kept game; other failures to open are
  // reported as unreadable.
  if (opened == dosFileNotFound || opened == dosPathNotFound) return SavedGameRead::kNone;
  if (opened != dosOk) {
    why = "ce n'est pas un fichier que le jeu peut lire";
    return SavedGameRead::kUnreadable;
  }
  int32_t size = 0, start = 0;
  // Seeking to the end yields the size; the second seek goes back so that the read starts at the
  // first byte.
  const bool sized =
      DosSeek(handle, 0, dosSeekEnd, size) == dosOk && DosSeek(handle, 0, dosSeekStart, start) == dosOk;
  // No more is read than the size allows.
  std::vector<uint8_t> bytes;
  bool read = false;
  if (sized && size == int32_t(kSavedGameSize)) {
    bytes.resize(kSavedGameSize);
    uint16_t done = 0;
    // A short read counts as a failure, even when the call itself succeeds.
    read = DosRead(handle, bytes.data(), uint16_t(bytes.size()), done) == dosOk && done == bytes.size();
  }
  DosClose(handle);
  // A wrong size gets its own reason, so it is tested before the general failure, which is left
  // with seeks and reads that failed.
  if (sized && size != int32_t(kSavedGameSize)) {
    why = kWrongSize;
    return SavedGameRead::kUnreadable;
  }
  if (!read) {
    why = "ce n'est pas un fichier que le jeu peut lire";
    return SavedGameRead::kUnreadable;
  }
  return UnpackSavedGame(bytes, game, why) ? SavedGameRead::kRead : SavedGameRead::kUnreadable;
}

bool WriteSavedGame(const SavedGame& game) {
  const std::vector<uint8_t> bytes = PackSavedGame(game);
  // The cast loses nothing: the static_assert above holds the size within 16 bits.
  return SaveRecordFile(SavedGameName(), bytes.data(), uint16_t(bytes.size()));
}

void ForgetSavedGame() {
  const std::string name = SavedGameName();
  if (!name.empty()) DosDelete(name);
}

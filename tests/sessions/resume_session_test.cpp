// Resume where you left, as a player meets it on the headless display: the maze
// in progress is kept when the game ends by Alt+X and "Oui" or by SIGTERM, and
// the next start offers it after the welcome box; "Oui" puts back its grid,
// square, trail and time, "Non" forgets it. A won maze leaves nothing, a kept
// game that cannot be read is forgotten with a French line on standard error,
// and the 40-byte configuration file is never touched.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/screen_saver.h"
#include "controls/message_box.h"
#include "game/maze.h"
#include "game/maze_application.h"
#include "game/maze_clock.h"
#include "game/saved_game.h"
#include "game/start_maze.h"
#include "platform/display.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/screen.h"
#include "platform/pc/clock.h"
#include "platform/pc/runtime.h"
#include "sessions/session_support.h"
#include "settings/config_file.h"
#include "support/headless_fixture.h"
#include "windows/static_text.h"

using namespace session;

namespace {

namespace fs = std::filesystem;

// What the player left: the maze, the square, the trail, the time, and the
// maze view's pixels.
struct Left {
  std::vector<uint8_t> grid;
  int width = 0, height = 0;
  int x = 0, y = 0;
  std::vector<uint8_t> trail;  // one byte a square, SquareIndex order
  int seconds = 0;
  int number = 0;
  std::vector<uint8_t> pixels;

  static Left Now() {
    const Maze& maze = *TheMaze();
    Left left;
    left.grid = GridOf(maze);
    left.width = maze.MazeWidth;
    left.height = maze.MazeHeight;
    left.x = maze.PlayerX;
    left.y = maze.PlayerY;
    left.trail.resize(size_t(kGridColumns) * kGridRows);
    for (int gx = 1; gx <= kGridColumns; ++gx)
      for (int gy = 1; gy <= kGridRows; ++gy) left.trail[SquareIndex(gx, gy)] = maze.LeftByPlayer(gx, gy);
    left.seconds = maze.Clock.Seconds(::Now());
    left.number = int(maze.Number);
    for (int py = maze.OriginY; py <= maze.OriginY + maze.Height; ++py)
      for (int px = maze.OriginX; px <= maze.OriginX + maze.Width; ++px) left.pixels.push_back(TheScreen().Pixel(px, py));
    return left;
  }
  int TrailSquares() const {
    int count = 0;
    for (uint8_t square : trail) count += square;
    return count;
  }
  // A file of its own for a child process to hand it over.
  void Write(const fs::path& path) const {
    std::ofstream out(path, std::ios::binary);
    const int numbers[] = {width, height, x, y, seconds, int(grid.size()), int(trail.size()), int(pixels.size()), number};
    out.write(reinterpret_cast<const char*>(numbers), sizeof numbers);
    for (const std::vector<uint8_t>* bytes : {&grid, &trail, &pixels})
      out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  }
  static Left Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    int numbers[9] = {};
    in.read(reinterpret_cast<char*>(numbers), sizeof numbers);
    Left left;
    left.width = numbers[0];
    left.height = numbers[1];
    left.x = numbers[2];
    left.y = numbers[3];
    left.seconds = numbers[4];
    left.number = numbers[8];
    left.grid.resize(size_t(std::max(numbers[5], 0)));
    left.trail.resize(size_t(std::max(numbers[6], 0)));
    left.pixels.resize(size_t(std::max(numbers[7], 0)));
    for (std::vector<uint8_t>* bytes : {&left.grid, &left.trail, &left.pixels})
      in.read(reinterpret_cast<char*>(bytes->data()), std::streamsize(bytes->size()));
    return left;
  }
};

// The text of the message box on top, "" without one.
std::string TopText() {
  if (ModalStack == nullptr) return "";
  auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
  if (box == nullptr) return "";
  for (View* view = box->First; view != nullptr; view = view->Next)
    if (auto* text = dynamic_cast<StaticText*>(view)) return std::string(StrView(text->Text));
  return "";
}

// Runs fn with standard error going to a file; gives what was written there.
std::string CaptureStderr(const fs::path& path, const std::function<void()>& fn) {
  std::fflush(stderr);
  const int saved = dup(2);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 2);
  close(fd);
  fn();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(path);
  return text;
}

class ResumeSession : public ProgramDirSession {
 protected:
  void SetUp() override {
    ProgramDirSession::SetUp();
    keep_game_ = true;
    // A configuration of the player's own, which nothing here may touch.
    config_.emplace(ConfigFile(), 170);
  }
  void TearDown() override {
    config_->ExpectUntouched();
    ProgramDirSession::TearDown();
  }
  fs::path ConfigFile() const { return dir_ / "qzlaby.CFG"; }
  fs::path Kept() const { return dir_ / "qzlaby.SAV"; }
  void Quit() { Display().Keys({kbAltX, Plain('o')}); }

  // A first run: past the welcome box, a new maze (so that it is not the one a
  // fresh start makes first), the trail on, some steps along the way out and a
  // bump into a wall, then `seconds` of thinking; `left` is noted then, and
  // `end` goes on from there (keys given inside a step come after the script).
  void PlayAWhile(Left& left, int seconds, std::function<void()> end) {
    HeadlessDisplay& d = Display();
    d.Key(kbEnter);
    d.Keys({Alt('L'), Plain('n')});
    d.Key(kbCtrlT);
    d.Wait(300);
    d.Call([&d, &left, seconds, end] {
      const std::vector<uint16_t> way = WayOut(*TheMaze());
      ASSERT_GT(way.size(), 20u);
      for (size_t i = 0; i < 14; ++i) d.Key(way[i]);
      d.Key(kbUp);
      d.Key(kbUp);
      d.Wait(seconds * 1000);
      d.Call([&left, end] {
        left = Left::Now();
        EXPECT_GT(left.TrailSquares(), 5);
        end();
      });
    });
  }
  void PlayAWhileThenQuit(Left& left, int seconds) {
    PlayAWhile(left, seconds, [this] { Quit(); });
  }
  // Walks the way out, then the win box gets "Non" and `then` goes on.
  void WinThen(std::function<void()> then) {
    HeadlessDisplay& d = Display();
    d.Wait(300);
    d.Call([&d, then] {
      for (uint16_t key : WayOut(*TheMaze())) d.Key(key);
      d.Wait(500);
      d.Call([] { EXPECT_EQ(TopTitle(), "Information"); });
      d.Key(Plain('n'));
      then();
    });
  }

  // The next run answers the offer with `answer` and checks the maze put back
  // against `left`, then lets the clock run on for 10 seconds.
  void ResumeAndCheck(const Left& left) {
    HeadlessDisplay& d = Display();
    d.Key(kbEnter);
    Check([&left] {
      EXPECT_EQ(TopTitle(), "Confirmer");
      EXPECT_EQ(TopText(), "\r\r\x03" "Reprendre le labyrinthe en cours ?");
      ASSERT_NE(TheMaze(), nullptr);
      EXPECT_NE(GridOf(*TheMaze()), left.grid) << "the fresh maze is the kept one: nothing would show";
    });
    d.Key(Plain('o'));
    Check([&left] {
      EXPECT_EQ(ModalStack, nullptr);
      const Left back = Left::Now();
      EXPECT_EQ(back.width, left.width);
      EXPECT_EQ(back.height, left.height);
      EXPECT_EQ(back.grid, left.grid);
      EXPECT_EQ(back.x, left.x);
      EXPECT_EQ(back.y, left.y);
      EXPECT_EQ(back.trail, left.trail);
      EXPECT_GE(back.seconds, left.seconds);
      EXPECT_LE(back.seconds, left.seconds + 2);
      // The picture: walls, trail and player where they were.
      EXPECT_EQ(back.pixels, left.pixels);
      // The clock runs on in the title from the time played.
      const std::string status = DisplayStatus();
      const auto text = [&](int seconds) {
        return MazeStatusText({left.width, left.height, uint32_t(left.number), seconds, false});
      };
      EXPECT_EQ(back.number, left.number);
      EXPECT_TRUE(status == text(back.seconds) || status == text(back.seconds - 1))
          << status;
    });
    d.Wait(10 * 1000);
    d.Call([&left] { EXPECT_GE(TheMaze()->Clock.Seconds(Now()), left.seconds + 10); });
  }

  std::optional<PlayerConfig> config_;
};

TEST_F(ResumeSession, AltXAndOuiKeepTheMazeAndOuiPutsItBackOnTheNextStart) {
  Left left;
  PlayAWhileThenQuit(left, 75);
  EXPECT_EQ(Run(), 0);
  ASSERT_TRUE(fs::is_regular_file(Kept()));
  ResetPlatform();
  ResumeAndCheck(left);
  // Played on and left again: kept again, as it is now.
  Left again;
  Check([&again] { again = Left::Now(); });
  Quit();
  EXPECT_EQ(Run(), 0);
  ResetPlatform();
  ResumeAndCheck(again);
  Quit();
  EXPECT_EQ(Run(), 0);
}

// The game ended by a termination signal, in a process of its own, keeps the
// maze as Alt+X does.
TEST_F(ResumeSession, ASigtermKeepsTheMazeForTheNextStart) {
  const fs::path handed = dir_ / "left";
  const std::string argv0 = (dir_ / "qzlaby").string();
  const int code = InChild([this, &handed, &argv0] {
    Left left;
    PlayAWhile(left, 42, [&left, &handed] {
      left.Write(handed);
      std::raise(SIGTERM);
    });
    std::string name = argv0;
    char* argv[] = {name.data(), nullptr};
    return RunProgram(1, argv, MazeMainBody);
  });
  EXPECT_EQ(code, 128 + SIGTERM);
  ASSERT_TRUE(fs::is_regular_file(Kept()));
  const Left left = Left::Read(handed);
  ASSERT_FALSE(left.grid.empty());
  ResetPlatform();
  ResumeAndCheck(left);
  Quit();
  EXPECT_EQ(Run(), 0);
}

TEST_F(ResumeSession, NonForgetsTheKeptMaze) {
  Left left;
  PlayAWhileThenQuit(left, 5);
  EXPECT_EQ(Run(), 0);
  ResetPlatform();
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  std::vector<uint8_t> fresh;
  Check([&fresh] {
    EXPECT_EQ(TopTitle(), "Confirmer");
    fresh = GridOf(*TheMaze());
  });
  // Its help page, and the question again.
  d.Key(kbF1);
  Check([] { ExpectPageNow(hcResume); });
  d.Key(kbEsc);
  Check([] { EXPECT_EQ(TopTitle(), "Confirmer"); });
  d.Key(Plain('n'));
  Check([this, &fresh, &left] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_FALSE(fs::exists(Kept()));
    EXPECT_EQ(GridOf(*TheMaze()), fresh);
    EXPECT_NE(GridOf(*TheMaze()), left.grid);
    EXPECT_EQ(TheMaze()->PlayerX, 2);
    EXPECT_EQ(TheMaze()->PlayerY, 2);
  });
  // Won now: nothing is kept at the end.
  WinThen([this] { Quit(); });
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(fs::exists(Kept()));
  // And the next start asks nothing.
  ResetPlatform();
  d.Key(kbEnter);
  Check([] { EXPECT_EQ(ModalStack, nullptr); });
  Quit();
  EXPECT_EQ(Run(), 0);
}

// The window's close button: at the main screen, "Oui" to the quit question
// keeps the maze as Alt+X does; over the offer, it answers nothing and the kept
// maze stays as it was for the next start.
// A maze named at the start (--maze, a shared link) is played without the offer;
// the kept maze stays until that one is kept in its place.
TEST_F(ResumeSession, AMazeNamedAtTheStartIsPlayedWithoutTheOffer) {
  Left left;
  PlayAWhileThenQuit(left, 5);
  EXPECT_EQ(Run(), 0);
  ResetPlatform();
  const auto kept = ReadBytes(Kept());
  SetStartMaze(StartMaze{StartMaze::kNumbered, 20, 18, 7});
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check([this, &kept] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(TheMaze()->Number, 7u);
    EXPECT_EQ(TheMaze()->PlayerX, 2);
    EXPECT_EQ(ReadBytes(Kept()), kept);
  });
  Quit();
  EXPECT_EQ(Run(), 0);
  SavedGame game;
  const char* why = "";
  ASSERT_EQ(ReadSavedGame(game, why), SavedGameRead::kRead) << why;
  EXPECT_EQ(game.Number, 7u);
}

TEST_F(ResumeSession, TheCloseButtonKeepsTheMazeAndOverTheOfferLeavesItAlone) {
  Left left;
  PlayAWhile(left, 20, [this] {
    Display().RequestClose();
    Display().Wait(300);
    Display().Call([] { EXPECT_EQ(TopTitle(), "Confirmer"); });
    Display().Key(Plain('o'));
  });
  EXPECT_EQ(Run(), 0);
  const std::vector<uint8_t> kept = ReadBytes(Kept());
  ASSERT_EQ(kept.size(), kSavedGameSize);
  ResetPlatform();
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check([] { EXPECT_EQ(TopText(), "\r\r\x03" "Reprendre le labyrinthe en cours ?"); });
  d.RequestClose();
  Check([] {
    EXPECT_EQ(ModalDepth(), 1) << "the offer is closed, the quit question alone";
    EXPECT_EQ(TopText(), "\r\r\x03" + "Etes-vous sûr de vouloir quitter le labyrinthe ?"_cp);
  });
  d.Key(Plain('o'));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ReadBytes(Kept()), kept);
  ResetPlatform();
  ResumeAndCheck(left);
  Quit();
  EXPECT_EQ(Run(), 0);
}

// A kept maze put back and won: the kept file goes at the end.
TEST_F(ResumeSession, AResumedMazeWonLeavesNothing) {
  Left left;
  PlayAWhileThenQuit(left, 5);
  EXPECT_EQ(Run(), 0);
  ResetPlatform();
  HeadlessDisplay& d = Display();
  d.Keys({kbEnter, Plain('o')});
  WinThen([this, &d] {
    d.Wait(500);
    d.Call([this] { EXPECT_TRUE(fs::exists(Kept())) << "kept until the end of the run"; });
    Quit();
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(fs::exists(Kept()));
}

// A game kept well, for the hostile cases to spoil.
SavedGame AGoodGame() {
  SavedGame game;
  game.Maze.MazeWidth = 12;
  game.Maze.MazeHeight = 9;
  std::mt19937 random(5);
  GenerationObserver quiet;
  game.Maze.Generate([&random](int n) { return n <= 0 ? 0 : int(random() % uint32_t(n)); }, quiet);
  game.PlayerX = 3;
  game.PlayerY = 2;
  if (game.Maze.Square(3, 2) != sqOpen) {
    game.PlayerX = 2;
    game.PlayerY = 3;
  }
  game.Left[SquareIndex(2, 2)] = true;
  game.Seconds = 30;
  return game;
}

std::vector<uint8_t> Bytes(const SavedGame& game) { return PackSavedGame(game); }

// The first interior wall square between two cells with this value.
std::pair<int, int> WallSquare(const SavedGame& game, uint8_t value) {
  for (int x = 2; x < 2 * game.Maze.MazeWidth; ++x)
    for (int y = 2; y < 2 * game.Maze.MazeHeight; ++y)
      if ((x + y) % 2 == 1 && game.Maze.Square(x, y) == value) return {x, y};
  return {0, 0};
}

struct Hostile {
  const char* name;
  // Puts it under the kept game's name (the folder holds the victim file).
  std::function<void(const fs::path& kept, const fs::path& folder)> plant;
  const char* why;  // in the line on standard error
  bool stays;       // what is under the name stays (a directory)
};

void Plant(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A good game with one thing spoilt.
std::function<void(const fs::path&, const fs::path&)> Spoilt(std::function<void(SavedGame&)> spoil) {
  return [spoil](const fs::path& kept, const fs::path&) {
    auto game = std::make_unique<SavedGame>(AGoodGame());
    spoil(*game);
    Plant(kept, Bytes(*game));
  };
}

TEST_F(ResumeSession, AKeptGameThatCannotBeReadIsForgottenWithALineAndTheGamePlays) {
  const std::string size_why = "sa taille n'est pas celle d'une partie";
  const std::string grid_why = "la grille n'est pas un labyrinthe parfait de cette taille";
  const std::string range_why = "la taille du labyrinthe est hors limites";
  const std::vector<Hostile> cases = {
      {"short", [](const fs::path& kept, const fs::path&) { Plant(kept, std::vector<uint8_t>(100, 1)); },
       size_why.c_str(), false},
      {"empty", [](const fs::path& kept, const fs::path&) { Plant(kept, {}); }, size_why.c_str(), false},
      {"long",
       [](const fs::path& kept, const fs::path&) {
         std::vector<uint8_t> bytes = Bytes(AGoodGame());
         bytes.push_back(0);
         Plant(kept, bytes);
       },
       size_why.c_str(), false},
      {"random",
       [](const fs::path& kept, const fs::path&) {
         std::mt19937 random(11);
         std::vector<uint8_t> bytes(kSavedGameSize);
         for (uint8_t& byte : bytes) byte = uint8_t(random());
         Plant(kept, bytes);
       },
       "ce n'est pas une partie de ce jeu", false},
      {"random after a good header",
       [](const fs::path& kept, const fs::path&) {
         std::mt19937 random(12);
         std::vector<uint8_t> bytes = Bytes(AGoodGame());
         for (size_t i = kSavedGameHeader; i < bytes.size(); ++i) bytes[i] = uint8_t(random());
         Plant(kept, bytes);
       },
       grid_why.c_str(), false},
      {"a directory", [](const fs::path& kept, const fs::path&) { fs::create_directory(kept); },
       "ce n'est pas un fichier que le jeu peut lire", true},
      {"a link planted to a good game",
       [](const fs::path& kept, const fs::path& folder) {
         Plant(folder / "victim", Bytes(AGoodGame()));
         fs::create_symlink(folder / "victim", kept);
       },
       "ce n'est pas un fichier que le jeu peut lire", false},
      {"a width out of range", Spoilt([](SavedGame& g) { g.Maze.MazeWidth = 101; }),
       range_why.c_str(), false},
      {"a width too small", Spoilt([](SavedGame& g) { g.Maze.MazeWidth = 9; }),
       range_why.c_str(), false},
      {"a height too small", Spoilt([](SavedGame& g) { g.Maze.MazeHeight = 7; }),
       range_why.c_str(), false},
      {"a smaller size than the grid's",
       Spoilt([](SavedGame& g) { g.Maze.MazeWidth = 11; }), grid_why.c_str(), false},
      {"a wall opened: a loop", Spoilt([](SavedGame& g) {
         const auto [x, y] = WallSquare(g, sqWall);
         g.Maze.Square(x, y) = sqOpen;
       }),
       grid_why.c_str(), false},
      {"a passage walled: a cell cut off", Spoilt([](SavedGame& g) {
         const auto [x, y] = WallSquare(g, sqOpen);
         g.Maze.Square(x, y) = sqWall;
       }),
       grid_why.c_str(), false},
      {"the exit walled", Spoilt([](SavedGame& g) { g.Maze.Square(2 * 12 + 1, 2 * 9) = sqWall; }), grid_why.c_str(),
       false},
      {"the player in a wall", Spoilt([](SavedGame& g) {
         g.PlayerX = 1;
         g.PlayerY = 1;
       }),
       "le joueur est dans un mur", false},
      {"the player outside", Spoilt([](SavedGame& g) { g.PlayerX = 60; }), "le joueur est hors du labyrinthe", false},
      {"the player at the exit", Spoilt([](SavedGame& g) {
         g.PlayerX = 2 * 12 + 1;
         g.PlayerY = 2 * 9;
       }),
       "le labyrinthe est déjà résolu", false},
      {"a trail in a wall", Spoilt([](SavedGame& g) { g.Left[SquareIndex(1, 1)] = true; }),
       "les traces du joueur passent dans un mur", false},
      {"a trail outside the maze", Spoilt([](SavedGame& g) { g.Left[SquareIndex(100, 100)] = true; }),
       grid_why.c_str(), false},
      {"a day past", Spoilt([](SavedGame& g) { g.Seconds = kSecondsPerDay; }), "le temps de jeu est hors limites",
       false},
      {"a date that is none", Spoilt([](SavedGame& g) { g.Day = 20271301; }),
       "la date du labyrinthe du jour n'existe pas", false},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder("qzlaby-resume-victim");
    std::error_code ignored;
    fs::remove_all(Kept(), ignored);
    c.plant(Kept(), folder.path());
    const std::vector<uint8_t> victim = ReadBytes(folder / "victim");
    ResetPlatform();
    HeadlessDisplay& d = Display();
    d.Key(kbEnter);
    Check([this, &c] {
      EXPECT_EQ(ModalStack, nullptr) << "no offer: " << TopTitle();
      ASSERT_NE(TheMaze(), nullptr);
      EXPECT_EQ(TheMaze()->MazeWidth, 20);
      EXPECT_EQ(fs::exists(fs::symlink_status(Kept())), c.stays);
    });
    // The game plays: a step, then the end (which keeps this maze).
    d.Key(kbRight);
    Quit();
    int code = -1;
    const std::string err = CaptureStderr(dir_ / "stderr", [this, &code] { code = Run(); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(err.rfind("qzlaby : le labyrinthe gardé dans " + Kept().string() + " ne peut pas être repris (" +
                            c.why + ") ; il est oublié.\n",
                        0),
              0u)
        << err;
    EXPECT_EQ(ReadBytes(folder / "victim"), victim);
    if (c.stays) {
      EXPECT_TRUE(fs::is_directory(Kept()));
      EXPECT_NE(err.find("le labyrinthe en cours n'a pas pu être gardé."), std::string::npos) << err;
    } else {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Kept()))) << "the maze played is kept in its place";
    }
  }
  std::error_code ignored;
  fs::remove_all(Kept(), ignored);
}

}  // namespace

#pragma once
// Helpers shared by the whole-program sessions: the way out of a maze, key codes,
// what the screen shows, help pages, checks once the program has settled, the
// ending with "Oui", programs run in a child process, and the sessions' fixtures.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/utilities/heap_string.h"
#include "controls/menu.h"
#include "game/maze.h"
#include "game/maze_application.h"
#include "game/main_body.h"
#include "game/saved_game.h"
#include "help/reader/help_file.h"
#include "help/reader/help_topic.h"
#include "help/help_window.h"
#include "platform/displays/headless/headless_display.h"
#include "support/color_count.h"
#include "support/headless_fixture.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "platform/pc/dos.h"
#include "platform/pc/runtime.h"
#include "platform/displays/key_translation.h"
#include "platform/graphics/screen.h"
#include "settings/config_file.h"
#include "storage/file_storage.h"
#include "support/way_out_keys.h"
#include "views/event.h"
#include "windows/framed_group.h"

namespace session {

inline Maze* TheMaze() { return static_cast<MazeApplication*>(TheApplication)->TheMaze; }
inline uint16_t Alt(char letter) { return AltKeyCode(uint8_t(letter)); }
inline uint16_t Plain(char letter) { return KeyCodeForChar(uint8_t(letter)); }

inline std::vector<uint8_t> GridOf(const Maze& maze) {
  return {&maze.Grid[0][0], &maze.Grid[0][0] + sizeof maze.Grid};
}

// The title of the window on top of the modal stack: "" with none, "?" for one without a frame.
inline std::string TopTitle() {
  if (ModalStack == nullptr) return "";
  auto* window = dynamic_cast<FramedGroup*>(ModalStack->Executed);
  return window != nullptr ? std::string(StrView(window->Title)) : std::string("?");
}

inline int ModalDepth() {
  int depth = 0;
  for (ModalNode* node = ModalStack; node != nullptr; node = node->Previous) ++depth;
  return depth;
}

// Pull-down boxes on screen, in the application's menu bar.
inline int OpenMenuBoxes() {
  int open = 0;
  for (View* view = TheApplication->First; view != nullptr; view = view->Next)
    if (auto* bar = dynamic_cast<MenuBar*>(view))
      for (View* item = bar->First; item != nullptr; item = item->Next)
        if (auto* submenu = dynamic_cast<SubmenuItem*>(item)) open += (submenu->MenuFlags & mfOpen) != 0;
  return open;
}

// The first line of a context's page in the game's help file: how a page is told.
inline std::string Heading(int context) {
  HelpFile file(new FileStorage(BUILD_DIR "/qzlaby.HLP", dosOpenRead, 0));
  std::unique_ptr<HelpTopic> topic(LoadTopic(file, context));
  SetWidth(*topic, 64);
  return GetLine(*topic, 1);
}

inline HelpWindow* OpenHelp() {
  return ModalStack == nullptr ? nullptr : dynamic_cast<HelpWindow*>(ModalStack->Executed);
}

// The help window is on top and shows the page of this context.
inline void ExpectPageNow(int context) {
  HelpWindow* help = OpenHelp();
  ASSERT_NE(help, nullptr) << "no help window for page " << context;
  EXPECT_EQ(GetLine(*help->Topic, 1), Heading(context));
}

// Runs the check once the program has settled after the previous input.
inline void Check(std::function<void()> fn) {
  Headless()->Wait(500);
  Headless()->Call(std::move(fn));
}

// Chooses the level with this letter in "Niveaux"; checks the maze's size.
inline void Level(char letter, int width, int height) {
  Headless()->Keys({Alt('V'), Plain(letter)});
  Check([=] {
    EXPECT_EQ(TheMaze()->MazeWidth, width);
    EXPECT_EQ(TheMaze()->MazeHeight, height);
  });
}

// Every level of "Niveaux" in turn, from the first.
inline void EveryLevel() {
  Level('i', 10, 8);
  Level('f', 20, 18);
  Level('m', 40, 36);
  Level('d', 60, 54);
  Level('t', 80, 72);
  Level('a', 100, 90);
}

// The arrow keys that walk from the player's square to the exit opening.
inline std::vector<uint16_t> WayOut(const Maze& maze) { return ::WayOut(maze, maze.PlayerX, maze.PlayerY); }

// Alt+X, then "Oui" in the box that asks: the game's main body runs over the
// script, uses it up and ends with exit code 0.
inline void QuitWithOui() {
  Headless()->Keys({kbAltX, Plain('o')});
  EXPECT_EQ(RunForTest(MazeMainBody), 0);
  EXPECT_TRUE(Headless()->ScriptDone());
}

// Runs fn in a child process and gives its exit code, or 128 + the signal that
// ended it. The child ends with _exit, so nothing of the test program's own
// ending runs there.
inline int InChild(const std::function<int()>& fn) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) _exit(fn());
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A fresh PC whose program will open the headless display in 640 x 480.
class HeadlessSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    driver_.emplace("BGIDRIV", Driver());
  }
  void TearDown() override {
    driver_.reset();
    ResetPlatform();
  }
  // What BGIDRIV names; override for another display mode.
  virtual const char* Driver() const { return "HEADLESS;2"; }
  HeadlessDisplay& Display() { return *Headless(); }

 private:
  std::optional<ScopedEnv> driver_;
};

// A file's bytes (none when it cannot be read).
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A session of the real game whose program, and so its configuration file, lives
// in a directory of its own, removed afterwards.
class ProgramDirSession : public HeadlessSession {
 protected:
  void SetUp() override {
    HeadlessSession::SetUp();
    ASSERT_FALSE(scratch_.path().empty());
    dir_ = scratch_.path();
    SetProgramPath((dir_ / "qzlaby").string());
  }
  void TearDown() override {
    temp_env_.reset();
    SetProgramPath("");
    HeadlessSession::TearDown();
  }
  // TEMP names a fresh folder of the program directory until the test ends.
  std::filesystem::path UseTempFolder() {
    const std::filesystem::path temp = dir_ / "temp";
    std::filesystem::create_directory(temp);
    temp_env_.emplace("TEMP", temp.string());
    return temp;
  }
  // The game's main body over the script, which it must use up; its exit code.
  // The maze it leaves in progress is not offered to the next run, unless the
  // test keeps it.
  int Run() {
    const int code = RunForTest(MazeMainBody);
    EXPECT_TRUE(Display().ScriptDone());
    if (!keep_game_) ForgetSavedGame();
    return code;
  }
  bool keep_game_ = false;
  ScratchFolder scratch_{"qzlaby-session"};
  std::filesystem::path dir_;

 private:
  std::optional<ScopedEnv> temp_env_;
};

// A configuration file of the player's own beside the program (the defaults
// with another mouse repeat), which nothing the test does may touch.
class PlayerConfig {
 public:
  PlayerConfig(const std::filesystem::path& file, uint16_t mouse_repeat) : file_(file) {
    CaptureConfig();
    ConfigFileRecord record = ConfigRecord;
    record.MouseRepeat = mouse_repeat;
    const auto* raw = reinterpret_cast<const uint8_t*>(&record);
    bytes_.assign(raw, raw + kConfigFileSize);
    std::ofstream(file_, std::ios::binary).write(reinterpret_cast<const char*>(bytes_.data()), kConfigFileSize);
    written_ = std::filesystem::last_write_time(file_);
  }
  // Byte for byte and to its modification time what it was.
  void ExpectUntouched() const {
    EXPECT_EQ(ReadBytes(file_), bytes_);
    EXPECT_EQ(std::filesystem::last_write_time(file_), written_);
  }

 private:
  std::filesystem::path file_;
  std::vector<uint8_t> bytes_;
  std::filesystem::file_time_type written_;
};

}  // namespace session

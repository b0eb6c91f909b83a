#pragma once
// Helpers shared by the whole-program sessions: the way out of a maze, key codes,
// what the screen shows, help pages, checks once the program has settled,
// private temporary folders and programs run in a child process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/heap_string.h"
#include "controls/menu.h"
#include "game/maze.h"
#include "game/maze_application.h"
#include "game/main_body.h"
#include "help/help_file.h"
#include "help/help_topic.h"
#include "help/help_window.h"
#include "platform/displays/headless/headless_display.h"
#include "support/color_count.h"
#include "support/headless_fixture.h"
#include "platform/pc/dos.h"
#include "platform/pc/runtime.h"
#include "platform/displays/key_translation.h"
#include "platform/graphics/screen.h"
#include "storage/file_storage.h"
#include "support/maze_paths.h"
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

// A fresh folder under the system's temporary directory, removed with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  std::string path_;
};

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
    setenv("BGIDRIV", "HEADLESS;2", 1);
  }
  void TearDown() override {
    unsetenv("BGIDRIV");
    ResetPlatform();
  }
  HeadlessDisplay& Display() { return *Headless(); }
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
    char pattern[] = "/tmp/qzlaby-session-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    SetProgramPath((dir_ / "qzlaby").string());
  }
  void TearDown() override {
    SetProgramPath("");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    HeadlessSession::TearDown();
  }
  // The game's main body over the script, which it must use up; its exit code.
  int Run() {
    const int code = RunForTest(MazeMainBody);
    EXPECT_TRUE(Display().ScriptDone());
    return code;
  }
  std::filesystem::path dir_;
};

}  // namespace session

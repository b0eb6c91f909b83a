// The game ended by SIGTERM at different moments of a session, with its screen
// copies on disk: it ends through the exit procedure with code 143, graphics
// closed, and leaves no temporary file behind.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/application.h"
#include "controls/menu.h"
#include "controls/message_box.h"
#include "game/main_body.h"
#include "platform/display.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/heap.h"
#include "platform/pc/random.h"
#include "platform/pc/runtime.h"
#include "platform/graphics/screen.h"
#include "sessions/session_support.h"
#include "settings/config_file.h"
#include "settings/record/settings_record.h"
#include "settings/test_seams.h"
#include "support/headless_fixture.h"

using namespace session;

namespace {

// What the child reports instead of the program's exit code when a check failed.
constexpr int kMomentNotReached = 90;
constexpr int kNotOnDisk = 91;
constexpr int kWrongScreen = 92;
constexpr int kApplicationLeft = 93;
constexpr int kGraphicsLeftOpen = 94;
constexpr int kEndedByException = 95;

// The heap kind keeps 131072 bytes free: with this little more, no screen
// copy fits there, and with EMS and XMS off they all go to temporary files.
constexpr uint32_t kTightHeap = 131072 + 1024;

struct Moment {
  const char* name;
  // Screen copies on disk at that moment, at least.
  int copies_on_disk;
  // The screen shows what the moment names.
  std::function<bool()> shows;
};

int TempFilesIn(const std::string& folder) {
  int count = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    count += entry.path().extension() == ".$$$";
  return count;
}

bool TopBoxTitled(std::string_view title) {
  if (ModalStack == nullptr) return false;
  auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
  return box != nullptr && StrView(box->Title) == title;
}

// The state of the child process (it runs one session).
struct Child {
  std::string temp;
  int moment = -1;     // where the signal is to come
  int reached = -1;    // where it came
  int check = 0;       // a failed check's report
  int draws = 0;       // random draws left before the signal, while armed
  bool twice = false;  // a second signal follows the first at once
  uint32_t seed = 12345;
};
Child child;

// At moment `index`, if it is the chosen one: check the screen and the disk,
// then send the signal (noted now, acted on at the next poll).
void Reach(int index, const Moment& moment) {
  if (index != child.moment) return;
  child.reached = index;
  if (!moment.shows()) child.check = kWrongScreen;
  else if (TempFilesIn(child.temp) < moment.copies_on_disk) child.check = kNotOnDisk;
  std::raise(SIGTERM);
  if (child.twice) std::raise(SIGTERM);
}

std::function<void()> save_moment;

std::string SystemTitle() { return "Paramètres de contrôle du système"_cp; }

// A deterministic generator that can send the signal in the middle of a
// generation, after a number of draws.
std::function<void()> armed_moment;
int Draw(int n) {
  child.seed = child.seed * 1103515245u + 12345u;
  if (child.draws > 0 && --child.draws == 0 && armed_moment) armed_moment();
  return n <= 0 ? 0 : int((child.seed >> 16) % uint32_t(n));
}

class SignalEnd : public HeadlessSession {
 protected:

  // The session, with the signal at moment `chosen`.
  void Script(int chosen) {
    HeadlessDisplay& d = TheHeadlessDisplay();
    child.moment = chosen;
    int index = 0;
    auto at = [&](Moment moment) {
      d.Wait(300);
      d.Call([i = index++, moment] { Reach(i, moment); });
    };
    auto during_generation = [&](Moment moment) {
      d.Call([i = index++, moment] {
        armed_moment = [i, moment] { Reach(i, moment); };
        child.draws = i == child.moment ? 40 : 0;
      });
    };
    // 0: the welcome box, while the application is being built.
    at({"welcome box", 1, [] { return TopBoxTitled("Information"); }});
    d.Key(kbEnter);
    // 1: the first maze being generated (the signal is taken at the first poll after it).
    during_generation({"first generation", 1, [] { return TheApplication != nullptr && ModalStack == nullptr; }});
    // 2: the main screen, nothing over it.
    at({"main screen", 0, [] { return TheMaze() != nullptr && ModalStack == nullptr; }});
    // 3: a menu open.
    d.Key(Alt('L'));
    at({"menu", 1, [] { return OpenMenuBoxes() == 1; }});
    d.Key(kbEsc);
    d.Key(kbEsc);
    // 4: the custom-size dialog.
    d.Keys({Alt('V'), Plain('p')});
    at({"size dialog", 1, [] { return ModalStack != nullptr && dynamic_cast<MessageBox*>(ModalStack->Executed) == nullptr; }});
    // 5: its error box over it.
    d.Keys({kbBackspace, kbBackspace, Plain('9'), kbEnter});
    at({"error box over the dialog", 2, [] { return TopBoxTitled("Erreur") && ModalDepth() == 2; }});
    d.Key(kbEnter);
    d.Key(kbEsc);
    // 6: the about box.
    d.Keys({Alt('I'), Plain('p')});
    at({"about box", 1, [] { return TopBoxTitled("Information"); }});
    d.Key(kbEnter);
    // 7: the system settings dialog.
    d.Keys({Alt('L'), Plain('c')});
    at({"settings dialog", 1, [] { return TopTitle() == SystemTitle(); }});
    // 8: the colours dialog over it.
    d.Key(Alt('C'));
    at({"colours dialog", 2, [] { return TopTitle() == "Définition des couleurs"_cp && ModalDepth() == 2; }});
    d.Key(kbEsc);
    // 9: the configuration being saved, its new file complete but not yet in place.
    d.Wait(300);
    d.Call([i = index++] {
      save_moment = [i] { Reach(i, {"saving", 0, [] { return ModalStack == nullptr; }}); };
      BeforeConfigReplace = [] { save_moment(); };
    });
    d.Key(Alt('G'));
    d.Wait(300);
    d.Call([] { BeforeConfigReplace = nullptr; });
    // 10: a new maze being generated, its progress window on disk.
    d.Wait(300);
    during_generation({"new maze", 1, [] { return TheMaze() != nullptr; }});
    d.Keys({Alt('L'), Plain('n')});
    // 11: the screen saver running (it starts after 180 idle seconds).
    d.Wait(200 * 1000);
    d.Call([i = index++] {
      Reach(i, {"screen saver", 0, [] {
                  return ColorCount(0) > TheScreen().Width() * TheScreen().Height() * 9 / 10;
                }});
    });
    d.MouseMove(5, 5);  // ends the saver
    // 12: the win box.
    d.Wait(300);
    d.Call([&d, win = index++] {
      const std::vector<uint16_t> keys = WayOut(*TheMaze());
      for (uint16_t key : keys) d.Key(key);
      d.Wait(1000);
      d.Call([win] { Reach(win, {"win box", 1, [] { return TopBoxTitled("Information"); }}); });
      d.Key(Plain('n'));
      // 13: the quit confirmation.
      d.Key(kbAltX);
      d.Wait(300);
      d.Call([quit = win + 1] { Reach(quit, {"quit box", 1, [] { return TopBoxTitled("Confirmer"); }}); });
      d.Key(Plain('o'));
    });
  }

  // Runs the session in a child process with the signal at that moment, the
  // program in `program` (with links to the data files) and TEMP at `temp`; the
  // child's exit code, or one of the check reports above.
  int EndAt(int moment, const ScratchFolder& program, const ScratchFolder& temp, bool twice = false) {
    for (const char* name : {"STDICONS.QZI", "qzlaby.HLP"}) {
      std::error_code ignored;
      std::filesystem::create_symlink(std::filesystem::path(BUILD_DIR) / name,
                                      program / name, ignored);
    }
    const std::string argv0 = program.path() + "/qzlaby";
    const std::string temp_path = temp.path();
    return InChild([this, moment, argv0, temp_path, twice] {
      child.twice = twice;
      setenv("BGIDRIV", "HEADLESS;2", 1);
      setenv("TEMP", temp_path.c_str(), 1);
      StorageUse.UseEms = 0;
      StorageUse.UseXms = 0;
      StorageUse.UseVirtualMemory = 1;
      SetHeapSize(kTightHeap);
      child.temp = temp_path;
      SetRandomHook(Draw);
      SetMazeDrawHook(Draw);
      Script(moment);
      std::string name = argv0;
      char* argv[] = {name.data(), nullptr};
      int code = 0;
      try {
        code = RunProgram(1, argv, MazeMainBody);
      } catch (...) {
        return kEndedByException;
      }
      if (child.reached != moment) return kMomentNotReached;
      if (child.check != 0) return child.check;
      if (TheApplication != nullptr) return kApplicationLeft;
      if (CurrentDisplay() != nullptr) return kGraphicsLeftOpen;
      return code;
    });
  }
};

constexpr const char* kMoments[] = {
    "welcome box", "first generation", "main screen", "menu", "size dialog", "error box over the dialog",
    "about box", "settings dialog", "colours dialog", "saving the configuration", "new maze",
    "screen saver", "win box", "quit box"};
constexpr int kSavingMoment = 9;

std::vector<std::string> FilesNamed(const ScratchFolder& folder, const std::string& extension) {
  std::vector<std::string> found;
  for (const std::string& name : folder.Files())
    if (std::filesystem::path(name).extension() == extension) found.push_back(name);
  return found;
}

uintmax_t SizeOr0(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

TEST_F(SignalEnd, AtEachMomentTheProgramEndsCleanlyAndLeavesNoTemporaryFile) {
  for (int moment = 0; moment < int(std::size(kMoments)); ++moment) {
    ScratchFolder program("signal-end-program"), temp("signal-end-temp");
    ASSERT_FALSE(program.path().empty() || temp.path().empty());
    EXPECT_EQ(EndAt(moment, program, temp), 128 + SIGTERM) << "signal at the " << kMoments[moment];
    EXPECT_EQ(temp.Files(), std::vector<std::string>{}) << "signal at the " << kMoments[moment];
    // A signal during the save waits for it: the new file is complete and in place.
    const std::string config = program.path() + "/qzlaby.CFG";
    EXPECT_EQ(SizeOr0(config), moment >= kSavingMoment ? 40u : 0u) << "signal at the " << kMoments[moment];
    EXPECT_EQ(FilesNamed(program, ".CF$"), std::vector<std::string>{}) << "signal at the " << kMoments[moment];
  }
}

// A second signal ends the program at once, even in the middle of the save: the
// configuration file is the old one or the new one, whole, and no temporary file
// stays.
TEST_F(SignalEnd, ASecondSignalDuringTheSaveLeavesTheConfigurationWhole) {
  ScratchFolder program("signal-end-program"), temp("signal-end-temp");
  const std::string config = program.path() + "/qzlaby.CFG";
  const std::vector<uint8_t> old_file = {1, 1, 1, 3, 0, 100, 0, 9, 0, 150, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0,
                                         3, 'P', 'R', 'N', 0, 55, 70, 5, 2, 8, 1, 0, 7, 0, 0, 0, 7, 0, 0, 0};
  ASSERT_EQ(old_file.size(), 40u);
  std::ofstream(config, std::ios::binary).write(reinterpret_cast<const char*>(old_file.data()), 40);
  // The second signal takes its default course: the process ends by SIGTERM.
  EXPECT_EQ(EndAt(kSavingMoment, program, temp, true), 128 + SIGTERM);
  EXPECT_EQ(temp.Files(), std::vector<std::string>{});
  EXPECT_EQ(SizeOr0(config), 40u);
  EXPECT_EQ(FilesNamed(program, ".CF$"), std::vector<std::string>{});
}

// Without a signal the same session runs to its confirmed quit, its settings saved.
TEST_F(SignalEnd, WithoutASignalTheSessionEndsAtTheQuitBox) {
  ScratchFolder program("signal-end-program"), temp("signal-end-temp");
  EXPECT_EQ(EndAt(-1, program, temp), 0);
  EXPECT_EQ(temp.Files(), std::vector<std::string>{});
  EXPECT_EQ(SizeOr0(program.path() + "/qzlaby.CFG"), 40u);
}

}  // namespace

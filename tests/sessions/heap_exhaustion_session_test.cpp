// The game with next to no heap left: a help page larger than the free heap, one
// that fits but leaves no heap for the way back of the help window's screen copy,
// and the end of the program at the welcome box with no heap left for its way
// back. Each ends as designed (the game goes on, or the heap overflow text with
// exit code 1, or the signal's exit code), never with an abort, and TEMP is left
// empty. Screen copies go to temporary files: no EMS or XMS.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "game/main_body.h"
#include "help/help_window.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/screen.h"
#include "platform/pc/ems.h"
#include "platform/pc/heap.h"
#include "platform/pc/runtime.h"
#include "platform/pc/xms.h"
#include "sessions/session_support.h"
#include "storage/heap_storage.h"
#include "support/headless_fixture.h"
#include "support/program_output.h"

using namespace session;

namespace {

namespace fs = std::filesystem;

constexpr int kIndexContext = 3;
constexpr uint32_t kIndexParagraphBytes = 40000;
constexpr int kIndexParagraphs = 2;
// What the index page takes of the heap: each paragraph's text and 7 bytes.
constexpr uint32_t kIndexPageHeap = kIndexParagraphs * (kIndexParagraphBytes + 7);

void PutInt16(std::string& bytes, int value) {
  bytes += char(value & 0xFF);
  bytes += char((value >> 8) & 0xFF);
}

void PutInt32(std::string& bytes, int32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes += char((uint32_t(value) >> shift) & 0xFF);
}

// A help file with a short page for each of the contexts 0 to 16 but the index,
// whose page is kIndexParagraphs paragraphs of kIndexParagraphBytes bytes.
std::string HelpFileWithALargeIndex() {
  std::string file = "OGHC";
  PutInt32(file, 0);  // size, once known
  PutInt32(file, 0);  // index offset, once known
  std::vector<int32_t> offsets;
  for (int context = 0; context <= 16; ++context) {
    offsets.push_back(int32_t(file.size()));
    std::vector<std::string> paragraphs;
    if (context == kIndexContext) {
      for (int p = 0; p < kIndexParagraphs; ++p) {
        std::string text;
        for (int n = 0; text.size() < kIndexParagraphBytes; ++n) text += "%Index, ligne " + std::to_string(n) + "\r";
        text.resize(kIndexParagraphBytes);
        paragraphs.push_back(text);
      }
    } else {
      paragraphs.push_back("%Page " + std::to_string(context) + "\r");
    }
    PutInt16(file, int(paragraphs.size()));
    for (const std::string& text : paragraphs) {
      PutInt16(file, int(text.size()));
      file += char(0);  // lines break at carriage returns only
      file += text;
    }
    PutInt16(file, 0);  // no cross-references
  }
  const auto index = int32_t(file.size());
  PutInt16(file, int(offsets.size()));
  for (int32_t offset : offsets) PutInt32(file, offset);
  std::string size;
  PutInt32(size, int32_t(file.size()) - 8);
  file.replace(4, 4, size);
  std::string at;
  PutInt32(at, index);
  file.replace(8, 4, at);
  return file;
}

// The pixels that a fresh repaint of everything open changes.
int DifferencesFromAFreshRepaint() {
  const Screen& screen = TheScreen();
  const std::vector<uint8_t> shown(screen.Data(), screen.Data() + size_t(screen.Width()) * size_t(screen.Height()));
  RedrawAll();
  int count = 0;
  for (size_t i = 0; i < shown.size(); ++i) count += shown[i] != screen.Data()[i];
  return count;
}

// What a child's checks found wrong, one line each; written to a file at its end.
std::string child_notes;

void Note(bool ok, const std::string& what) {
  if (!ok) child_notes += what + "\n";
}

class HeapExhaustion : public HeadlessSession {
 protected:
  void SetUp() override {
    HeadlessSession::SetUp();
    ASSERT_FALSE(program_.path().empty() || temp_.path().empty());
    fs::create_symlink(BUILD_DIR "/STDICONS.QZI", program_ / "STDICONS.QZI");
    std::ofstream(program_ / "qzlaby.HLP", std::ios::binary) << HelpFileWithALargeIndex();
  }

  struct Outcome {
    int code;
    std::string output;
    std::string notes;  // what the checks inside the program found wrong
  };

  // Runs the game in a child process as main does, the help file and the icons
  // beside it and on the PATH, TEMP in a folder of its own, no EMS or XMS; script
  // gives the headless display's steps.
  Outcome Play(const std::function<void(HeadlessDisplay&)>& script, uint32_t heap = kDefaultHeapSize) {
    const std::string program = program_.path(), temp = temp_.path();
    const std::string notes_path = program + "/notes", output_path = program + "/stdout";
    const int code = InChild([&] {
      setenv("BGIDRIV", "HEADLESS;2", 1);
      setenv("TEMP", temp.c_str(), 1);
      setenv("PATH", program.c_str(), 1);
      if (chdir(program.c_str()) != 0) return 100;
      SetProgramPath(program + "/qzlaby");
      ResetPlatform();
      ConfigureXms({false, 0});
      ConfigureEms({false, 0, 0x40});
      SetHeapSize(heap);
      child_notes.clear();
      script(*Headless());
      std::string output;
      std::string argv0 = program + "/qzlaby";
      char* argv[] = {argv0.data(), nullptr};
      const int exit_code =
          CaptureOutput(output_path + ".tmp", output, [&argv] { return RunProgram(1, argv, MazeMainBody); });
      std::ofstream(output_path, std::ios::binary) << output;
      std::ofstream(notes_path) << child_notes;
      return exit_code;
    });
    auto read = [](const std::string& path) {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {code, read(output_path), read(notes_path)};
  }

  ScratchFolder program_{"heap-exhaustion-program"};
  ScratchFolder temp_{"heap-exhaustion-temp"};
};

// Standard output is written in UTF-8.
const std::string kHeapOverflow = "Erreur: Plus assez de mémoire disponible.\a\r\n";

// A heap too small for the heap kind of storage to hold the welcome box's copy.
constexpr uint32_t kNoHeapStorage = HeapReserve + 4096;

// Leaves the free heap at `room` bytes from now on.
void LeaveRoom(uint32_t room) { SetHeapSize(HeapUsed() + room); }

// Help from the main screen, then the index page, with less heap free than it
// takes: from the help window's "~Index" button or from the menu's index entry,
// the program ends with the heap overflow text and exit code 1.
TEST_F(HeapExhaustion, AHelpPageLargerThanTheFreeHeapIsRunTimeError203) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;  // from the main screen to the index page
  };
  for (const Case& c : {Case{"the help window's index button", {kbF1, Alt('I')}},
                        Case{"the menu's index entry", {Alt('I'), Plain('i')}}}) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Play([&c](HeadlessDisplay& d) {
      d.Key(kbEnter);
      d.Wait(500);
      d.Call([] { LeaveRoom(kIndexPageHeap - 1000); });
      for (uint16_t key : c.keys) d.Key(key);
      d.Wait(500);
      d.Call([] { Note(false, "the program goes on with the index page"); });
      d.Key(kbEsc);
      d.Key(kbAltX);
      d.Key(Plain('o'));
    });
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.output, kHeapOverflow);
    EXPECT_EQ(outcome.notes, "");
    EXPECT_TRUE(temp_.Files().empty()) << "left in TEMP: " << testing::PrintToString(temp_.Files());
  }
}

// The index page fits, but what it leaves free cannot hold a band of the help
// window's screen copy on its way back: closing the window repaints instead, and
// the game goes on to its ordinary end.
TEST_F(HeapExhaustion, ClosingAHelpPageThatLeftNoHeapForTheScreenCopyRepaints) {
  const Outcome outcome = Play([](HeadlessDisplay& d) {
    d.Key(kbEnter);
    d.Key(kbF1);
    d.Wait(500);
    d.Call([] {
      Note(OpenHelp() != nullptr, "no help window");
      LeaveRoom(kIndexPageHeap + 2000);
    });
    d.Key(Alt('I'));
    d.Wait(500);
    d.Call([] {
      HelpWindow* help = OpenHelp();
      Note(help != nullptr, "no help window on the index page");
      if (help != nullptr) Note(GetLine(*help->Topic, 1) == "%Index, ligne 0", "not the index page: " + GetLine(*help->Topic, 1));
      Note(MaxAvail() < 65528, "a band of the screen copy would still fit");
    });
    d.Key(kbEsc);
    d.Wait(500);
    d.Call([] {
      Note(ModalStack == nullptr, "the help window is still open");
      Note(!ScreenRepaintDue, "the repaint did not come");
      Note(DifferencesFromAFreshRepaint() == 0, "a picture of the closed window is left");
      SetHeapSize(kDefaultHeapSize);
    });
    d.Key(kbAltX);
    d.Key(Plain('o'));
  });
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(outcome.notes, "");
  EXPECT_TRUE(temp_.Files().empty()) << "left in TEMP: " << testing::PrintToString(temp_.Files());
}

// The program ends while the welcome box is open and the heap cannot hold a band
// of its screen copy on the way back (a lost display or a signal under a tight
// memory limit): the copy is let go, the program ends as designed.
TEST_F(HeapExhaustion, AProgramEndAtTheWelcomeBoxWithNoHeapLeftEndsAsDesigned) {
  struct Case {
    const char* name;
    void (*end)();
    int code;
    std::string output;
  };
  for (const Case& c : {Case{"SIGTERM", [] { std::raise(SIGTERM); }, 128 + SIGTERM, ""},
                        Case{"SIGHUP", [] { std::raise(SIGHUP); }, 128 + SIGHUP, ""},
                        Case{"run-time error 203", [] { RunError(203); }, 1, kHeapOverflow}}) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Play([&c](HeadlessDisplay& d) {
      d.Wait(500);
      d.Call([end = c.end] {
        Note(TopTitle() == "Information", "no welcome box");
        Note(fs::is_directory(std::getenv("TEMP")) && !fs::is_empty(std::getenv("TEMP")),
             "the welcome box's copy is not in TEMP");
        LeaveRoom(100);
        end();
      });
      d.Key(kbEnter);
      d.Key(kbAltX);
      d.Key(Plain('o'));
    }, kNoHeapStorage);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.output, c.output);
    EXPECT_EQ(outcome.notes, "");
    EXPECT_TRUE(temp_.Files().empty()) << "left in TEMP: " << testing::PrintToString(temp_.Files());
  }
}

}  // namespace

// The game with an odd file in place of its help file: F1 and the help menu give
// the help window on the no-help topic or the error box, Esc closes either, and
// the game goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/application.h"
#include "controls/message_box.h"
#include "game/main_body.h"
#include "help/help_window.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/pc/dos.h"
#include "platform/pc/runtime.h"
#include "sessions/session_support.h"
#include "support/headless_fixture.h"

using namespace session;

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

Bytes RealHelpFile() {
  std::ifstream in(BUILD_DIR "/qzlaby.HLP", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// What help shows with the file: the help window on the no-help topic (a file
// that opens but holds no usable page), or the error box (no file to open, or a
// signed file whose index lies outside it).
enum Shows { kNoHelpTopic, kErrorBox };

struct OddHelp {
  const char* name;
  std::function<void(const fs::path&)> make;
  Shows shows;
};

std::vector<OddHelp> OddHelpFiles() {
  return {
      {"empty", [](const fs::path& p) { Write(p, {}); }, kNoHelpTopic},
      {"three bytes", [](const fs::path& p) { Write(p, {'Q', 'Z', 0}); }, kNoHelpTopic},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, kErrorBox},
      {"a pipe nobody writes", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, kErrorBox},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, kNoHelpTopic},
      {"a link to itself", [](const fs::path& p) { fs::create_symlink(p, p); }, kErrorBox},
      {"64 KB of random bytes",
       [](const fs::path& p) {
         std::mt19937 random(12);
         Bytes bytes(65536);
         for (uint8_t& b : bytes) b = uint8_t(random());
         Write(p, bytes);
       }, kNoHelpTopic},
      {"the real file cut in half",
       [](const fs::path& p) {
         Bytes bytes = RealHelpFile();
         bytes.resize(bytes.size() / 2);  // the index, at the end, is gone
         Write(p, bytes);
       }, kErrorBox},
      {"the real file with its index offset damaged",
       [](const fs::path& p) {
         Bytes bytes = RealHelpFile();
         for (size_t i = 8; i < 12 && i < bytes.size(); ++i) bytes[i] = 0xFF;
         Write(p, bytes);
       }, kErrorBox},
      {"the real file with every topic offset past the end",
       [](const fs::path& p) {
         Bytes bytes = RealHelpFile();
         const auto at = [&bytes](size_t i, int n) {
           uint32_t value = 0;
           for (int k = n - 1; k >= 0; --k) value = value << 8 | bytes.at(i + size_t(k));
           return size_t(value);
         };
         const size_t index = at(8, 4);
         for (size_t k = 0; k < at(index, 2); ++k) bytes.at(index + 2 + 4 * k + 3) = 0x7F;
         Write(p, bytes);
       }, kNoHelpTopic},
  };
}

// The program alone in a directory with the icon file and the odd help file;
// the current directory and PATH lead nowhere else.
class HostileHelpFile : public HeadlessSession {
 protected:
  void TearDown() override {
    SetProgramPath("");
    HeadlessSession::TearDown();
  }
};

// The help window on the no-help topic, or the error box, is on top.
void ExpectShown(Shows shows) {
  ASSERT_NE(ModalStack, nullptr);
  if (shows == kNoHelpTopic) {
    auto* help = dynamic_cast<HelpWindow*>(ModalStack->Executed);
    ASSERT_NE(help, nullptr) << "no help window";
    EXPECT_EQ(help->Topic->RefCount, 0);
  } else {
    auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
    ASSERT_NE(box, nullptr) << "no error box";
    EXPECT_EQ(StrView(box->Title), "Erreur");
  }
}

TEST_F(HostileHelpFile, HelpShowsTheNoHelpTopicOrTheErrorBoxAndTheGameGoesOn) {
  for (const OddHelp& odd : OddHelpFiles()) {
    SCOPED_TRACE(odd.name);
    ScratchFolder dir("hostile-help");
    ASSERT_FALSE(dir.path().empty());
    fs::create_symlink(BUILD_DIR "/STDICONS.QZI", dir / "STDICONS.QZI");
    const fs::path help = dir / "qzlaby.HLP";
    odd.make(help);
    auto contents = [&help] {
      std::error_code ec;
      if (!fs::is_regular_file(fs::symlink_status(help, ec))) return Bytes{};
      std::ifstream in(help, std::ios::binary);
      return Bytes(std::istreambuf_iterator<char>(in), {});
    };
    const Bytes before = contents();
    ScopedWorkingDirectory cwd(dir.path());
    ScopedEnv path("PATH", dir.path());
    SetProgramPath(dir.path() + "/qzlaby");
    ResetPlatform();

    HeadlessDisplay& d = *Headless();
    d.Key(kbEnter);
    for (uint16_t key : {kbF1, Alt('I')}) {
      d.Key(key);
      if (key == Alt('I')) d.Key(Plain('i'));  // the index
      d.Wait(500);
      d.Call([shows = odd.shows] { ExpectShown(shows); });
      d.Key(kbEsc);
      d.Wait(500);
      d.Call([] {
        EXPECT_EQ(ModalStack, nullptr);
        EXPECT_FALSE(TheApplication->HelpBusy);
      });
    }
    QuitWithOui();
    EXPECT_EQ(contents(), before) << "the help file is only read";
  }
}

}  // namespace

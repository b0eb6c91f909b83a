// The records as a player meets them, in sessions of the real game on the
// headless display: a win's time kept per size, what does not count, the title,
// the records' dialog and its "Efface", the file from one run to the next,
// damaged files, and two games saving at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "controls/list_box.h"
#include "controls/message_box.h"
#include "game/extras_file.h"
#include "game/maze.h"
#include "game/records.h"
#include "game/records_dialog.h"
#include "platform/display.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/screen.h"
#include "platform/pc/clock.h"
#include "sessions/session_support.h"
#include "settings/config_file.h"
#include "settings/record/settings_record.h"
#include "windows/button.h"

using namespace session;

namespace {

// The status line of the maze played: its size and number, then the rest.
std::string Status(int width, int height, const std::string& rest) {
  return "Labyrinthe — " + std::to_string(width) + " × " + std::to_string(height) + " n° " +
         std::to_string(TheMaze()->Number) + " — " + rest;
}

namespace fs = std::filesystem;

// The moments of wins and erasures: a second apart, on 4 January 2027.
int64_t moment_seconds = 0;
RecordMoment TestMoment() { return {moment_seconds++, 20270104}; }

MazeRecord Kept(int width, int height, uint32_t seconds, uint32_t number, uint32_t day = 0) {
  MazeRecord record;
  record.Width = uint8_t(width);
  record.Height = uint8_t(height);
  record.Day = day;
  record.Seconds = seconds;
  record.Number = number;
  record.Date = 20270103;
  record.WonAt = 1'700'000'000;
  return record;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Input scripted in turns: each turn runs once the program has settled after
// the input of the one before, and may script more (a way out is known only
// once its maze stands).
class Turns : public std::enable_shared_from_this<Turns> {
 public:
  static void Run(std::vector<std::function<void()>> turns) {
    auto all = std::make_shared<Turns>();
    all->turns_ = std::move(turns);
    all->From(0);
  }
  void From(size_t turn) {
    if (turn == turns_.size()) return;
    Headless()->Wait(500);
    Headless()->Call([self = shared_from_this(), turn] {
      self->turns_[turn]();
      self->From(turn + 1);
    });
  }

 private:
  std::vector<std::function<void()>> turns_;
};

// Walks from the player's square out of the maze, the last step taken with
// `seconds` played since the maze's start (pauses left out): the win's box opens.
void WalkOut(int32_t seconds) {
  const std::vector<uint16_t> keys = WayOut(*TheMaze());
  ASSERT_FALSE(keys.empty());
  const int32_t start = TheMaze()->StartTime;
  for (size_t i = 0; i + 1 < keys.size(); ++i) Headless()->Key(keys[i]);
  Headless()->Call([start, seconds] { SetVirtualTimeOfDay(uint32_t(start + seconds) * 1000); });
  Headless()->Key(keys.back());
}

bool WinBoxOpen() { return ModalStack != nullptr && ModalStack->Executed->HelpContext == 13; }

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

RecordsDialog* OpenRecords() {
  return ModalStack == nullptr ? nullptr : dynamic_cast<RecordsDialog*>(ModalStack->Executed);
}

class RecordsSession : public ProgramDirSession {
 protected:
  // Every session starts with a configuration file of its own, which must come
  // out of it byte for byte, its time of change too.
  void SetUp() override {
    ProgramDirSession::SetUp();
    moment_seconds = 1'800'000'000;
    RecordClock = TestMoment;
    config_.emplace(ConfigFile(), 200);
  }
  void TearDown() override {
    config_->ExpectUntouched();
    RecordClock = kept_clock_;
    ProgramDirSession::TearDown();
  }
  fs::path OptionsFile() const { return dir_ / "qzlaby.OPT"; }
  fs::path ConfigFile() const { return dir_ / "qzlaby.CFG"; }
  // The records the options' file holds (none when it holds none that can be read).
  RecordTable FileRecords() const {
    uint8_t flags = 0;
    RecordTable records;
    ReadExtras(ReadBytes(OptionsFile()), flags, records);
    return records;
  }
  uint32_t FileSeconds(int width, int height) const {
    const RecordTable records = FileRecords();
    const MazeRecord* record = RecordOfSize(records, width, height);
    return record != nullptr ? record->Seconds : 0;
  }
  void Quit() { Display().Keys({kbAltX, Plain('o')}); }
  std::optional<PlayerConfig> config_;

 private:
  RecordMoment (*kept_clock_)() = RecordClock;
};

// The first win of a size makes its record and the title says so while the box
// is open and ten seconds after; the title then shows the record. A slower win
// leaves it, a faster one beats it.
TEST_F(RecordsSession, AWinRecordsItsTimeASlowerOneLeavesItAndAFasterOneBeatsIt) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Level('i', 10, 8);
  Turns::Run({
      [] {
        EXPECT_EQ(DisplayStatus().find("record"), std::string::npos) << DisplayStatus();  // none yet
        WalkOut(42);
      },
      [this] {
        ASSERT_TRUE(WinBoxOpen());
        EXPECT_EQ(DisplayStatus(), Status(10, 8, "0:42 — record !"));
        EXPECT_EQ(FileSeconds(10, 8), 42u);
        const RecordTable file = FileRecords();
        const MazeRecord* record = RecordOfSize(file, 10, 8);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Date, 20270104u);
        EXPECT_EQ(record->Number, TheMaze()->Number);
        Headless()->Key(Plain('o'));  // a new maze of the size
        Headless()->Wait(9000);
      },
      [] {
        // Ten seconds after the box closed: the record itself.
        EXPECT_TRUE(EndsWith(DisplayStatus(), " — record !")) << DisplayStatus();
        Headless()->Wait(1000);
      },
      [] {
        EXPECT_TRUE(EndsWith(DisplayStatus(), " — record 0:42")) << DisplayStatus();
        WalkOut(50);
      },
      [this] {
        ASSERT_TRUE(WinBoxOpen());
        EXPECT_EQ(DisplayStatus(), Status(10, 8, "0:50 — record 0:42"));
        EXPECT_EQ(FileSeconds(10, 8), 42u);
        Headless()->Key(Plain('o'));
      },
      [] { WalkOut(30); },
      [this] {
        ASSERT_TRUE(WinBoxOpen());
        EXPECT_EQ(DisplayStatus(), Status(10, 8, "0:30 — record !"));
        EXPECT_EQ(FileSeconds(10, 8), 30u);
        ASSERT_EQ(FileRecords().Records.size(), 1u);
        Headless()->Key(Plain('n'));
        Quit();
      },
  });
  EXPECT_EQ(Run(), 0);
}

// The maze of the day's win counts for its date and for its size.
TEST_F(RecordsSession, TheMazeOfTheDayKeepsItsRecordForItsDateAndItsSize) {
  WriteBytes(OptionsFile(), ExtrasBytes(0, RecordTable{0, {Kept(40, 36, 30, 5), Kept(40, 36, 95, 6, 20270103)}}));
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Level('m', 40, 36);
  Turns::Run({
      [] {
        TheMaze()->Day = 20270104;
        WalkOut(80);
      },
      [this] {
        ASSERT_TRUE(WinBoxOpen());
        // A record of its date, not of its size.
        EXPECT_EQ(DisplayStatus(), Status(40, 36, "1:20 — record !"));
        const RecordTable file = FileRecords();
        ASSERT_EQ(file.Records.size(), 3u);
        EXPECT_EQ(file.Records[0].Seconds, 30u);
        EXPECT_EQ(file.Records[1].Day, 20270104u);
        EXPECT_EQ(file.Records[1].Seconds, 80u);
        EXPECT_EQ(file.Records[1].Number, TheMaze()->Number);
        EXPECT_EQ(file.Records[2].Day, 20270103u);
        Headless()->Key(Plain('n'));
        Quit();
      },
  });
  EXPECT_EQ(Run(), 0);
}

// A win after "Solution" is no record, after the maze was taken back too; the
// next maze counts again. Paused time is left out of the time kept.
TEST_F(RecordsSession, AWinAfterTheSolutionDoesNotCountAndAPauseIsLeftOut) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Level('i', 10, 8);
  d.Keys({Alt('L'), Plain('s')});
  Turns::Run({
      [] {
        EXPECT_TRUE(TheMaze()->SolutionShown);
        WalkOut(20);
      },
      [this] {
        ASSERT_TRUE(WinBoxOpen());
        EXPECT_EQ(DisplayStatus(), Status(10, 8, "0:20"));
        EXPECT_FALSE(fs::exists(OptionsFile()));
        Headless()->Key(Plain('n'));  // the same maze, from the start
      },
      [] {
        // Shown, then a new maze, then the shown one taken back.
        Headless()->Keys({Alt('L'), Plain('s'), Alt('L'), Plain('n')});
      },
      [] {
        EXPECT_FALSE(TheMaze()->SolutionShown);
        Headless()->Key(kbCtrlZ);
      },
      [] {
        EXPECT_TRUE(TheMaze()->SolutionShown);
        WalkOut(100);
      },
      [this] {
        ASSERT_TRUE(WinBoxOpen());
        EXPECT_FALSE(fs::exists(OptionsFile()));
        EXPECT_TRUE(Records.Records.empty());
        Headless()->Key(Plain('o'));  // a new maze: it counts
      },
      [] {
        EXPECT_FALSE(TheMaze()->SolutionShown);
        // 100 s of pause after 10 s of play.
        SetVirtualTimeOfDay(uint32_t(TheMaze()->StartTime + 10) * 1000);
        Headless()->Keys({Alt('O'), Plain('p')});
      },
      [] {
        EXPECT_TRUE(TheMaze()->Covered());
        SetVirtualTimeOfDay(uint32_t(TheMaze()->StartTime + 110) * 1000);
        Headless()->Key(kbEnter);  // ends the pause
      },
      [] {
        EXPECT_FALSE(TheMaze()->Covered());
        WalkOut(125);
      },
      [this] {
        ASSERT_TRUE(WinBoxOpen());
        EXPECT_EQ(DisplayStatus(), Status(10, 8, "0:25 — record !"));
        EXPECT_EQ(FileSeconds(10, 8), 25u);
        Headless()->Key(Plain('n'));
        Quit();
      },
  });
  EXPECT_EQ(Run(), 0);
}

// The record comes back at the next start, in the title and the dialog, and
// the configuration file is read as before.
TEST_F(RecordsSession, TheRecordSurvivesARestartAndTheConfigurationFileIsUntouched) {
  Display().Key(kbEnter);
  Level('i', 10, 8);
  Turns::Run({
      [] { WalkOut(42); },
      [this] {
        Headless()->Key(Plain('n'));
        Quit();
      },
  });
  EXPECT_EQ(Run(), 0);

  ResetPlatform();
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check([] {
    EXPECT_EQ(Settings.MouseRepeat, 200);
    EXPECT_EQ(DisplayStatus().find("record"), std::string::npos) << DisplayStatus();  // none of this size
  });
  Level('i', 10, 8);
  Check([] {
    EXPECT_EQ(DisplayStatus().rfind(Status(10, 8, "0:0"), 0), 0u) << DisplayStatus();
    EXPECT_TRUE(EndsWith(DisplayStatus(), " — record 0:42")) << DisplayStatus();
  });
  d.Keys({Alt('O'), Plain('r')});
  Check([] {
    RecordsDialog* dialog = OpenRecords();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->List->ItemCount(), 1);
    EXPECT_EQ(dialog->List->GetText(0).substr(0, 18), "10 x 8       0:42 ");
    EXPECT_TRUE(EndsWith(dialog->List->GetText(0), "04/01/2027"));
  });
  d.Key(kbEnter);  // on the list: as O~K
  Check([] { EXPECT_EQ(ModalStack, nullptr); });
  Quit();
  EXPECT_EQ(Run(), 0);

  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir_)) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"qzlaby.CFG", "qzlaby.OPT"}));
}

// "Efface" asks first: "Non" keeps the records, "Oui" takes them away, from
// the list, the title and the file, for the next start too.
TEST_F(RecordsSession, EffaceClearsTheRecordsAfterTheConfirmation) {
  WriteBytes(OptionsFile(), ExtrasBytes(exTrail, RecordTable{0, {Kept(20, 18, 70, 5), Kept(10, 8, 40, 6)}}));
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check([] {
    EXPECT_TRUE(TheMaze()->TrailShown());
    EXPECT_TRUE(EndsWith(DisplayStatus(), " — record 1:10")) << DisplayStatus();
  });
  d.Keys({Alt('O'), Plain('r')});
  Check([] { ASSERT_NE(OpenRecords(), nullptr); EXPECT_EQ(OpenRecords()->List->ItemCount(), 2); });
  d.Key(Alt('E'));
  Check([] {
    EXPECT_EQ(TopTitle(), "Confirmer");
    EXPECT_EQ(ModalDepth(), 2);
  });
  d.Key(Plain('n'));
  Check([this] {
    EXPECT_NE(OpenRecords(), nullptr);
    EXPECT_EQ(OpenRecords()->List->ItemCount(), 2);
    EXPECT_EQ(FileRecords().Records.size(), 2u);
  });
  d.Key(Alt('E'));
  d.Key(Plain('o'));
  Check([this] {
    RecordsDialog* dialog = OpenRecords();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->List->ItemCount(), 0);
    // The list drawn empty: no text on its face.
    const ListBox& list = *dialog->List;
    EXPECT_EQ(ColorCount(list.OriginX + 4, list.OriginY + 4, list.OriginX + list.Width - 20,
                         list.OriginY + list.Height - 4, Settings.ListTextColor),
              0);
    EXPECT_TRUE(Records.Records.empty());
    const RecordTable file = FileRecords();
    EXPECT_TRUE(file.Records.empty());
    EXPECT_NE(file.ErasedAt, 0);
    // The options stay.
    EXPECT_EQ(ReadBytes(OptionsFile())[3], exTrail);
  });
  d.Key(Alt('K'));
  Check([] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(DisplayStatus().find("record"), std::string::npos) << DisplayStatus();
  });
  Quit();
  EXPECT_EQ(Run(), 0);
  ResetPlatform();
  Display().Key(kbEnter);
  Check([] {
    EXPECT_TRUE(Records.Records.empty());
    EXPECT_EQ(DisplayStatus().find("record"), std::string::npos) << DisplayStatus();
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

// The dialog at its designed place, in pixels: the window, the list with one
// line a record (sizes, then days from the latest), the selection, the buttons.
class RecordsDialogPixels : public RecordsSession, public ::testing::WithParamInterface<const char*> {
 protected:
  const char* Driver() const override { return GetParam(); }
};

TEST_P(RecordsDialogPixels, TheListShowsOneLineARecordAtItsPlace) {
  WriteBytes(OptionsFile(), ExtrasBytes(0, RecordTable{0,
                                                       {Kept(100, 90, 3723, 4294967295u), Kept(10, 8, 9, 48213),
                                                        Kept(40, 36, 83, 12, 20270102), Kept(40, 36, 95, 11),
                                                        Kept(40, 36, 61, 10, 20270103)}}));
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  d.Keys({Alt('O'), Plain('r')});
  Check([] {
    RecordsDialog* dialog = OpenRecords();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TopTitle(), "Records");
    const int left = (GetMaxX() - 400) / 2, top = (GetMaxY() - 204) / 2;
    EXPECT_EQ(dialog->OriginX, left);
    EXPECT_EQ(dialog->OriginY, top);
    EXPECT_EQ(dialog->Width, 400);
    EXPECT_EQ(dialog->Height, 204);
    const ListBox& list = *dialog->List;
    EXPECT_EQ(list.OriginX, left + 9 + 5);
    EXPECT_EQ(list.OriginY, top + 23 + 20);
    EXPECT_EQ(list.Width, 8 * 43 + 15 + 7);
    EXPECT_EQ(list.Height, 10 * 9 + 8);
    const std::vector<std::string> lines{
        "10 x 8       0:09  n\xF8 48213      03/01/2027", "40 x 36      1:35  n\xF8 11         03/01/2027",
        "100 x 90  1:02:03  n\xF8 4294967295 03/01/2027", "Jour         1:01  n\xF8 10         03/01/2027",
        "Jour         1:23  n\xF8 12         02/01/2027"};
    ASSERT_EQ(list.ItemCount(), int(lines.size()));
    Headless()->SaveSnapshot(SNAPSHOT_DIR "/session_records_dialog.png");
    const Screen& screen = TheScreen();
    // Each line as the font draws its text, at 4 + 10 a line: the same text
    // drawn again on the list's face gives the same pixels.
    for (size_t i = 0; i < lines.size() + 1; ++i) {
      SCOPED_TRACE(i);
      const int x1 = list.OriginX + 4, y1 = list.OriginY + 4 + 10 * int(i);
      const int x2 = x1 + 8 * 43 - 1, y2 = y1 + 7;
      std::vector<bool> shown;
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) shown.push_back(screen.Pixel(x, y) == Settings.ListTextColor);
      SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
      SetFillStyle(SolidFill, Settings.ListColor);
      Bar(x1, y1, x2, y2);
      SetTextJustify(LeftText, TopText);
      SetColor(Settings.ListTextColor);
      if (i < lines.size()) OutTextXY(x1, y1, lines[i]);
      std::vector<bool> drawn;
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) drawn.push_back(screen.Pixel(x, y) == Settings.ListTextColor);
      EXPECT_EQ(shown, drawn);
    }
    // The list's frame, and the selection's frame around the first line.
    EXPECT_EQ(screen.Pixel(list.OriginX, list.OriginY), 0);
    EXPECT_EQ(screen.Pixel(list.OriginX + 2, list.OriginY + 2), Settings.ListBarColor);
    EXPECT_EQ(screen.Pixel(list.OriginX + 2, list.OriginY + 12), Settings.ListBarColor);
    // The buttons, on one row under the list.
    std::vector<std::string> captions;
    for (View* view = dialog->First; view != nullptr; view = view->Next)
      if (auto* button = dynamic_cast<Button*>(view); button != nullptr && button->Caption != nullptr) {
        captions.emplace_back(StrView(button->Caption));
        EXPECT_EQ(button->OriginY, top + 23 + 140);
        EXPECT_GT(ColorCount(button->OriginX + 4, button->OriginY + 4, button->OriginX + button->Width - 4,
                             button->OriginY + button->Height - 4, uint8_t(Settings.ButtonFaceColor)),
                  200);
      }
    EXPECT_EQ(captions, (std::vector<std::string>{"Aide", "Efface", "OK"}));
  });
  d.Key(kbEsc);
  Quit();
  EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(VgaAndEga, RecordsDialogPixels, ::testing::Values("HEADLESS;2", "HEADLESS;1"));

// F1 on the entry and in the dialog opens the records' page.
TEST_F(RecordsSession, F1OnTheEntryAndInTheDialogOpensTheRecordsPage) {
  fs::copy_file(BUILD_DIR "/qzlaby.HLP", dir_ / "qzlaby.HLP");
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  d.Key(Alt('O'));
  d.Key(kbUp);  // from the first entry up to the last, Records
  d.Key(kbF1);
  Check([] {
    ExpectPageNow(hcRecords);
    EXPECT_EQ(Heading(hcRecords), "%Records");
  });
  d.Keys({kbEsc, kbEsc});
  d.Keys({Alt('O'), Plain('r'), kbF1});
  Check([] {
    ExpectPageNow(hcRecords);
    EXPECT_EQ(ModalDepth(), 2);
  });
  d.Keys({kbEsc, kbEsc});
  Check([] { EXPECT_EQ(ModalStack, nullptr); });
  Quit();
  EXPECT_EQ(Run(), 0);
}

// Damaged options files: the game plays with every option off and no record,
// and the next win's save puts a sound file in place, never writing through a
// link; a directory in the file's place cannot be replaced: the error box, and
// the game goes on.
TEST_F(RecordsSession, AHostileOptionsFileGivesAClearOutcomeAndTheGamePlays) {
  const fs::path target = dir_ / "elsewhere";
  std::vector<uint8_t> sound = ExtrasBytes(exTrail, RecordTable{0, {Kept(10, 8, 5, 1)}});
  std::vector<uint8_t> random(700);
  uint32_t seed = 7;
  for (uint8_t& byte : random) byte = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
  random[0] = 'Q';
  random[1] = 'X';
  random[2] = 2;
  struct Case {
    const char* what;
    std::function<void()> plant;
    bool directory;
  };
  const Case cases[] = {
      {"short", [&] { WriteBytes(OptionsFile(), {sound.begin(), sound.end() - 3}); }, false},
      {"long", [&] { std::vector<uint8_t> b = sound; b.push_back(0); WriteBytes(OptionsFile(), b); }, false},
      {"random after the signature", [&] { WriteBytes(OptionsFile(), random); }, false},
      {"past the largest file", [&] { WriteBytes(OptionsFile(), std::vector<uint8_t>(100000, 'Q')); }, false},
      {"a link to another file",
       [&] {
         WriteBytes(target, {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'});
         fs::create_symlink(target, OptionsFile());
       },
       false},
      {"a link to nothing", [&] { fs::create_symlink(dir_ / "nothing", OptionsFile()); }, false},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(OptionsFile().c_str(), 0600), 0); }, false},
      {"a directory", [&] { fs::create_directory(OptionsFile()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    fs::remove_all(OptionsFile(), ignored);
    fs::remove(target, ignored);
    c.plant();
    ResetPlatform();
    HeadlessDisplay& d = Display();
    d.Key(kbEnter);
    Check([] {
      EXPECT_FALSE(TheMaze()->TrailShown());
      EXPECT_TRUE(Records.Records.empty());
    });
    Level('i', 10, 8);
    const bool directory = c.directory;
    Turns::Run({
        [] { WalkOut(42); },
        [directory] {
          if (!directory) return;
          EXPECT_EQ(TopTitle(), "Erreur");
          Headless()->Key(kbEnter);
        },
        [] {
          ASSERT_TRUE(WinBoxOpen());
          EXPECT_EQ(DisplayStatus(), Status(10, 8, "0:42 — record !"));
          Headless()->Keys({Plain('n'), kbAltX, Plain('o')});
        },
    });
    EXPECT_EQ(Run(), 0);
    if (directory) {
      EXPECT_TRUE(fs::is_directory(OptionsFile()));
    } else {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(OptionsFile())));
      EXPECT_EQ(FileSeconds(10, 8), 42u);
    }
    if (fs::exists(target)) {
      EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'n', 'o', 't', ' ', 'o', 'u', 'r', 's'}));
    }
  }
}

// Two running games saving records at once, each its own sizes, one save a
// record: the file ends with every record of both.
TEST_F(RecordsSession, TwoGamesSavingAtOnceKeepEachOthersRecords) {
  constexpr int kEach = 30;
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> games;
  for (int game = 0; game < 2; ++game) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(start[1]);
      char go;
      // Both start when the test lets them: at the end of the pipe.
      if (read(start[0], &go, 1) != 0) _exit(3);
      LoadExtras();
      for (int i = 0; i < kEach; ++i) {
        MazeRecord win = Kept(10 + game * kEach + i, 8, uint32_t(100 + i), uint32_t(i));
        win.WonAt = 1'800'000'000 + i;
        if (!EnterRecord(Records, win) || !SaveRecords()) _exit(1);
      }
      _exit(0);
    }
    games.push_back(pid);
  }
  close(start[0]);
  close(start[1]);
  for (const pid_t pid : games) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  const RecordTable file = FileRecords();
  ASSERT_EQ(file.Records.size(), size_t(2 * kEach));
  for (int width = 10; width < 10 + 2 * kEach; ++width) {
    const MazeRecord* record = RecordOfSize(file, width, 8);
    ASSERT_NE(record, nullptr) << width;
    EXPECT_EQ(record->Seconds, uint32_t(100 + (width - 10) % kEach));
  }
  // No new file of a save left behind.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir_)) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"qzlaby.CFG", "qzlaby.OPT"}));
}

}  // namespace

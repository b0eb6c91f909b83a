// Start-up with BGIDRIV, its failures, the run-time errors and the exit handler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "app/application.h"
#include "app/graphics_start.h"
#include "app/screen_saver.h"
#include "app_fixture.h"
#include "platform/graphics/graph.h"
#include "platform/pc/runtime.h"

namespace {

// The whole text must be a number that fits 16 signed bits. Anything else gives 0 instead of an
// error or a wrapped value: 32768 becomes 0, not -32768, and a leading blank or a trailing letter
// spoils the number.
TEST(ModeFromText, DecimalNumbersElseZero) {
  struct Case {
    const char* text;
    int mode;
  };
  for (const Case& c : {Case{"1", 1}, Case{"02", 2}, Case{"-3", -3}, Case{"+4", 4}, Case{"", 0},
                        Case{"x", 0}, Case{"1x", 0}, Case{" 1", 0}, Case{"-", 0},
                        Case{"32767", 32767}, Case{"-32768", -32768}, Case{"32768", 0},
                        Case{"99999999999999999999", 0}}) {
    EXPECT_EQ(ModeFromText(c.text), c.mode) << '"' << c.text << '"';
  }
}

// The first semicolon ends the driver part, and the last separator before it ends the path, which
// keeps that separator. In "a/b;c/d;2" the mode text is "c/d;2", which is no number, so the mode
// is 0. A colon does not separate, so "C:WINDOW" is all name.
TEST(SplitDriverValue, DirectoryNameAndMode) {
  struct Case {
    const char* value;
    const char* path;
    const char* name;
    int mode;
  };
  for (const Case& c : {Case{"HEADLESS;1", "", "HEADLESS", 1},
                        Case{"HEADLESS", "", "HEADLESS", 0},
                        Case{"HEADLESS;vga", "", "HEADLESS", 0},
                        Case{"/opt/bgi/HEADLESS.BGI;2", "/opt/bgi/", "HEADLESS.BGI", 2},
                        Case{"/WINDOW", "/", "WINDOW", 0},
                        Case{"drivers/", "drivers/", "", 0},
                        Case{";1", "", "", 1},
                        Case{"a/b;c/d;2", "a/", "b", 0},
                        // The DOS separator too, and both mixed: the last one splits.
                        Case{"C:\\BGI\\WINDOW;1", "C:\\BGI\\", "WINDOW", 1},
                        Case{"\\WINDOW;1", "\\", "WINDOW", 1},
                        Case{"C:WINDOW", "", "C:WINDOW", 0},
                        Case{"/opt\\bgi/HEADLESS", "/opt\\bgi/", "HEADLESS", 0},
                        Case{"C:\\BGI/dos\\HEADLESS;2", "C:\\BGI/dos\\", "HEADLESS", 2},
                        Case{"C:\\BGI\\", "C:\\BGI\\", "", 0}}) {
    const DriverChoice choice = SplitDriverValue(c.value);
    EXPECT_EQ(choice.Path, c.path) << c.value;
    EXPECT_EQ(choice.Name, c.name) << c.value;
    EXPECT_EQ(choice.Mode, c.mode) << c.value;
  }
}

// The application of the body below, in static storage like the program's own.
alignas(TestApplication) unsigned char application_storage[sizeof(TestApplication)];
// Not null while an application built by a body still needs its destructor, which lets TearDown
// clean up after a body that was cut short.
TestApplication* BodyApplication = nullptr;
// Copied inside the body, because graphics are closed again by the time the test can compare.
int MaxXSeen = 0, MaxYSeen = 0;

// The object lives in static storage, so its destructor is called by hand after Done. The pointer
// is assigned only once the constructor has returned; a start that ends the program inside it
// leaves the pointer null.
void StartAndEnd() {
  BodyApplication = new (application_storage) TestApplication;
  MaxXSeen = GetMaxX();
  MaxYSeen = GetMaxY();
  BodyApplication->Done(false);
  BodyApplication->~TestApplication();
  BodyApplication = nullptr;
}

class StartupTest : public ApplicationTest {
 protected:
  void TearDown() override {
    if (BodyApplication != nullptr) {
      // After a run-time error the exit handler has already cleared TheApplication. Done is then
      // skipped and only the destructor remains.
      if (TheApplication == BodyApplication) BodyApplication->Done(false);
      BodyApplication->~TestApplication();
      BodyApplication = nullptr;
    }
    ApplicationTest::TearDown();
  }
  // Runs the body as the program would; answers the exit code and what went to stdout.
  int Run(void (*body)(), std::string& output) {
    // Each run starts from cleared globals, as a fresh program would. The capture stays open until
    // RunForTest returns, so it also holds what is written while the body is being ended.
    InitApplicationUnit();
    testing::internal::CaptureStdout();
    const int code = RunForTest(body);
    output = testing::internal::GetCapturedStdout();
    return code;
  }
};

// The number of lines shows which mode was taken: 200 for mode 0, 350 for 1, 480 for 2. A missing
// or unreadable mode counts as 0 and is not a failure. The driver name may be in lower case, with
// a directory and an extension.
TEST_F(StartupTest, BgidrivChoosesTheDriverAndTheMode) {
  struct Case {
    const char* value;
    int max_x, max_y;
  };
  for (const Case& c : {Case{"HEADLESS;1", 639, 349}, Case{"HEADLESS;2", 639, 479},
                        Case{"HEADLESS", 639, 199}, Case{"HEADLESS;zwei", 639, 199},
                        Case{"/usr/lib/bgi/headless.bgi;1", 639, 349}}) {
    setenv("BGIDRIV", c.value, 1);
    std::string output;
    EXPECT_EQ(Run(StartAndEnd, output), 0) << c.value;
    EXPECT_EQ(output, "") << c.value;
    EXPECT_EQ(MaxXSeen, c.max_x) << c.value;
    EXPECT_EQ(MaxYSeen, c.max_y) << c.value;
    EXPECT_EQ(TheApplication, nullptr);
    EXPECT_FALSE(GraphicsActive());
  }
}

// There are two texts: one for a driver name that is unknown or empty, the other for a known
// driver that refuses the mode. Both end with a bell and CR LF, and neither failure may leave an
// application or open graphics behind.
TEST_F(StartupTest, FailuresWriteTheirTextWithBellAndEndWithCode1) {
  const std::string cannot_install =
      "Impossible d'installer le gestionnaire graphique contenu dans BGIDRIV.\a\r\n";
  const std::string cannot_init = "Erreur d'initialisation du gestionnaire graphique.\a\r\n";
  struct Case {
    std::string value;
    std::string output;
  };
  // In the long values the cut at 79 characters decides. 75 letters and the slash leave room for
  // "HEA" only, which names no driver; of the 5000 slashes 79 remain, and the name is empty.
  const Case cases[] = {
      {"NOSUCHDRIVER", cannot_install},
      {"/usr/lib/bgi/EGAVGA.BGI;1", cannot_install},
      {"/usr/lib/bgi/", cannot_install},
      {";2", cannot_install},
      {"HEADLESS;77", cannot_init},
      {"HEADLESS;-1", cannot_init},
      // Only the first 79 characters count: the name is cut.
      {std::string(75, 'd') + "/HEADLESS;2", cannot_install},
      {std::string(5000, '/') + "HEADLESS", cannot_install},
  };
  for (const Case& c : cases) {
    setenv("BGIDRIV", c.value.c_str(), 1);
    std::string output;
    EXPECT_EQ(Run(StartAndEnd, output), 1) << c.value;
    EXPECT_EQ(output, c.output) << c.value;
    EXPECT_EQ(TheApplication, nullptr);
    EXPECT_FALSE(GraphicsActive());
  }
}

// The 79th character is the mode digit. A cut one character earlier would leave no mode, and the
// largest y would be 199 instead of 349.
TEST_F(StartupTest, ExactlySeventyNineCharactersStillWork) {
  // 68 + "/" + "HEADLESS;1" = 79 characters.
  const std::string value = std::string(68, 'd') + "/HEADLESS;1";
  ASSERT_EQ(value.size(), 79u);
  setenv("BGIDRIV", value.c_str(), 1);
  std::string output;
  EXPECT_EQ(Run(StartAndEnd, output), 0);
  EXPECT_EQ(MaxYSeen, 349);
  setenv("BGIDRIV", (value + "5").c_str(), 1);  // mode 15 after the cut is ignored: mode "1"
  EXPECT_EQ(Run(StartAndEnd, output), 0);
  EXPECT_EQ(MaxYSeen, 349);
}

// A view that raises a run-time error when it sees the key 'e'.
int RaisedError = 0;
class FailingView : public View {
 public:
  FailingView() : View(10, 10, 10, 10, 0) {}
  void Draw() override { BeginDraw(this); }
  void HandleEvent(Event& event) override {
    if (event.Kind != evKey || event.KeyCode != Plain('e')) return;
    // Error 200 comes from a real division, so the check inside Div is tested too; the other
    // numbers are raised directly.
    if (RaisedError == 200) {
      // Volatile keeps the compiler from working with a divisor known to be zero.
      volatile int32_t zero = 0;
      Div(1, zero);
    }
    RunError(RaisedError);
  }
};

// The key is queued before Run, so the loop finds it. The error leaves Run without coming back
// here, which is why the body has no clean-up and BodyApplication stays set for the test.
void RunUntilError() {
  BodyApplication = new (application_storage) TestApplication;
  BodyApplication->Insert(new FailingView);
  Headless()->Key(Plain('e'));
  BodyApplication->Run();
}

// For these two errors the exit handler writes its own text, in UTF-8, and turns the exit code
// into 1. It also clears ErrorAddr, which marks the error as dealt with.
TEST_F(StartupTest, RunTimeErrorsEndThroughTheExitHandlerWithTheirTexts) {
  struct Case {
    int error;
    std::string output;
  };
  for (const Case& c : {Case{200, "Erreur: Division par z\xC3\xA9ro.\a\r\n"},
                        Case{203, "Erreur: Plus assez de m\xC3\xA9moire disponible.\a\r\n"}}) {
    RaisedError = c.error;
    std::string output;
    EXPECT_EQ(Run(RunUntilError, output), 1) << c.error;
    EXPECT_EQ(output, c.output) << c.error;
    EXPECT_EQ(TheApplication, nullptr);
    EXPECT_FALSE(GraphicsActive());
    EXPECT_EQ(ErrorAddr, nullptr);
    // Only the destructor is called, since the handler has already shut the application down.
    BodyApplication->~TestApplication();
    BodyApplication = nullptr;
    InitApplicationUnit();
  }
}

// Error 213 keeps its number as the exit code, yet the application and graphics are shut down all
// the same. The object itself is left for TearDown to destroy.
TEST_F(StartupTest, OtherRunTimeErrorsKeepTheirCodeWithoutAMessageOfOurs) {
  RaisedError = 213;
  std::string output;
  EXPECT_EQ(Run(RunUntilError, output), 213);
  EXPECT_EQ(output.find("Erreur"), std::string::npos);
  EXPECT_EQ(TheApplication, nullptr);
  EXPECT_FALSE(GraphicsActive());
}

TEST_F(StartupTest, UnitInitialisationClearsTheGlobals) {
  LastActivity = 5;
  // The node is a local variable, so ModalStack must not point to it after the test; the
  // initialisation under test clears it in time.
  ModalNode node{nullptr, nullptr, nullptr};
  ModalStack = &node;
  InitApplicationUnit();
  EXPECT_EQ(LastActivity, 0);
  EXPECT_EQ(ModalStack, nullptr);
  EXPECT_EQ(TheApplication, nullptr);
}

}  // namespace

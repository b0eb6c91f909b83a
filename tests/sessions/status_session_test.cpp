// The line outside the picture while the game is played: the level's size and
// the time on the current maze, once a second while a maze runs, standing still
// from the win, nothing before the first maze; the picture itself untouched.
#include <gtest/gtest.h>

#include "app/screen_saver.h"
#include "game/main_body.h"
#include "platform/display.h"
#include "platform/pc/clock.h"
#include "platform/pc/runtime.h"
#include "game/maze_clock.h"
#include "session_support.h"
#include "support/headless_fixture.h"
#include "views/event.h"

namespace {

using namespace session;

class StatusSession : public HeadlessSession {
 protected:
  static size_t Shown() { return Headless()->Statuses().size(); }
  static std::vector<uint8_t> ScreenPixels() {
    const Screen& s = TheScreen();
    std::vector<uint8_t> pixels;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) pixels.push_back(s.Pixel(x, y));
    return pixels;
  }
};

TEST_F(StatusSession, TheTitleCountsTheSecondsOfTheMazeAndStandsAtTheWin) {
  HeadlessDisplay& d = Display();
  d.Wait(100);
  d.Call([] { EXPECT_EQ(DisplayStatus(), ""); });  // the welcome box: no maze yet
  d.Key(kbEnter);
  size_t at_start = 0;
  std::vector<uint8_t> picture;
  Check([&] {
    EXPECT_EQ(DisplayStatus(), "Labyrinthe — 20 × 18 n° " + std::to_string(TheMaze()->Number) + " — 0:00");
    at_start = Shown();
    picture = ScreenPixels();
  });
  d.Wait(83 * 1000);
  size_t at_83 = 0;
  d.Call([&] {
    const int32_t played = Now() - TheMaze()->StartTime;
    EXPECT_EQ(DisplayStatus(), "Labyrinthe — 20 × 18 n° " + std::to_string(TheMaze()->Number) + " — " + FormatClock(played));
    at_83 = Shown();
    // One new text a second, each one second more.
    EXPECT_NEAR(double(at_83 - at_start), double(played), 1.0);
    EXPECT_EQ(ScreenPixels(), picture);  // the picture is as drawn
  });
  // Walk out: the win box stops the clock.
  std::string at_win;
  Check([&] {
    const std::vector<uint16_t> keys = WayOut(*TheMaze());
    ASSERT_FALSE(keys.empty());
    for (uint16_t key : keys) Display().Key(key);
    Display().Wait(1000);
    Display().Call([&] {
      ASSERT_NE(ModalStack, nullptr);  // the win box
      at_win = DisplayStatus();
      at_83 = Shown();
    });
    Display().Wait(30 * 1000);
    Display().Call([&] {
      EXPECT_EQ(DisplayStatus(), at_win);  // frozen
      EXPECT_EQ(Shown(), at_83);           // and nothing set again meanwhile
    });
    Display().Key(Plain('o'));  // "~Oui": a new maze, a new clock
    Display().Wait(1000);
    Display().Call([] {
      const std::string fresh = "Labyrinthe — 20 × 18 n° " + std::to_string(TheMaze()->Number) + " — 0:0";
      EXPECT_EQ(DisplayStatus().rfind(fresh, 0), 0u) << DisplayStatus();
    });
    Display().Key(kbAltX);
    Display().Key(Plain('o'));
  });
  EXPECT_EQ(RunForTest(MazeMainBody), 0);
  EXPECT_TRUE(d.ScriptDone());
  EXPECT_NE(at_win, "");
}

}  // namespace

// The Pause key pauses the game as the "Pause" entry of the Options menu does;
// P does so only where the keyboard has no Pause key (the page).
#include <gtest/gtest.h>

#include "game/maze.h"
#include "game/maze_application.h"
#include "platform/display.h"
#include "platform/displays/key_translation.h"
#include "platform/pc/clock.h"
#include "sessions/session_support.h"
#include "views/event.h"

using namespace session;

namespace {

class PauseKeySession : public ProgramDirSession {
 protected:
  void Quit() { Display().Keys({kbAltX, Plain('o')}); }
};

TEST(PauseKey, TheHostsPauseKeyTypesItsCode) {
  constexpr int kPauseUsage = 72;
  EXPECT_EQ(TranslateKey(HostKey{kPauseUsage, 0, false, false, false}), kbPause);
  EXPECT_EQ(TranslateKey(HostKey{kPauseUsage, 0, true, false, false}), kbPause);
  EXPECT_EQ(TranslateKey(HostKey{kPauseUsage, 0, false, true, false}), 0) << "Ctrl+Pause is Break";
}

TEST_F(PauseKeySession, ThePauseKeyPausesAndAnyKeyResumes) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  int32_t start = 0;
  Check([&] {
    start = TheMaze()->StartTime;
    SetVirtualTimeOfDay(uint32_t(start + 10) * 1000);
  });
  d.Key(kbPause);
  Check([&] {
    EXPECT_TRUE(TheMaze()->Covered());
    EXPECT_EQ(DisplayStatus(), "Labyrinthe — 20 × 18 n° " + std::to_string(TheMaze()->Number) + " — 0:10 — pause");
    SetVirtualTimeOfDay(uint32_t(start + 70) * 1000);
  });
  d.Key(kbRight);  // ends the pause, moves nothing
  Check([] {
    EXPECT_FALSE(TheMaze()->Covered());
    EXPECT_EQ(TheMaze()->PlayerX, 2);
    EXPECT_EQ(DisplayStatus(), "Labyrinthe — 20 × 18 n° " + std::to_string(TheMaze()->Number) + " — 0:10");
  });
  // A keyboard with a Pause key: P is only a letter, as in the designed game.
  d.Key(Plain('p'));
  Check([] {
    EXPECT_FALSE(DisplayCan(kDisplayNoPauseKey));
    EXPECT_FALSE(TheMaze()->Covered());
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

}  // namespace

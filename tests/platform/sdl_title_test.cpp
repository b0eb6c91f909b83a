// The window's title shows the status line the program sets, "Labyrinthe"
// without one; a status set before the window opens is shown when it does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display.h"
#include "platform/displays/sdl/x11_present.h"
#include "platform/graphics/graph.h"
#include "sdl_window_fixture.h"

namespace {

using SdlTitleTest = SdlWindowTest;

TEST_F(SdlTitleTest, TheTitleFollowsTheStatus) {
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "Labyrinthe");
  SetDisplayStatus("Labyrinthe — 40 × 36 — 1:23");
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "Labyrinthe — 40 × 36 — 1:23");
  SetDisplayStatus("Labyrinthe — 40 × 36 — 1:24");
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "Labyrinthe — 40 × 36 — 1:24");
  SetDisplayStatus("");
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "Labyrinthe");
}

TEST_F(SdlTitleTest, AStatusSetBeforeTheWindowOpensIsItsTitle) {
  CloseGraph();
  SetDisplayStatus("Labyrinthe — 10 × 8 — 0:07");
  int driver = InstallUserDriver("WINDOW", nullptr), mode = VGAHi;
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
  SDL_Window* window = nullptr;
  for (uint32_t id = 1; id < 64 && window == nullptr; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (w != nullptr && std::strncmp(SDL_GetWindowTitle(w), "Labyrinthe", 10) == 0) window = w;
  }
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Labyrinthe — 10 × 8 — 0:07");
  SetDisplayStatus("");
}

// WM_NAME is Latin-1: what it has is kept, dashes and quotes get their ASCII
// form, anything else a question mark, and control characters go.
TEST(Latin1TitleTest, TheTitleInLatin1) {
  const struct {
    const char* utf8;
    const char* latin1;
  } cases[] = {
      {"Labyrinthe", "Labyrinthe"},
      {"Labyrinthe — 20 × 18 — 0:06", "Labyrinthe - 20 \xD7 18 - 0:06"},
      {"Élève à côté", "\xC9l\xE8ve \xE0 c\xF4t\xE9"},
      {"a – b − c", "a - b - c"},
      {"‘l’œuf’ “x” …", "'l'?uf' \"x\" ..."},
      {"迷路 😀", "?? ?"},
      {"a\tb\x7F\u0085c", "abc"},
      {"bad \xFF\xC3 end \xE2\x80", "bad ?? end ?"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Latin1Title(c.utf8), c.latin1) << c.utf8;
}

}  // namespace

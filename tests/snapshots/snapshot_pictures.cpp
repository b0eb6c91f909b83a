// Pictures to look at, outside the suite: the icons, the font and the drawing
// primitives, a maze with its solution, and the game's screens as a player meets
// them. Written as PNG files into the snapshot folder (or the folder given).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/application.h"
#include "game/main_body.h"
#include "game/maze.h"
#include "platform/graphics/cp437.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/graphics/graph.h"
#include "platform/displays/key_translation.h"
#include "platform/pc/runtime.h"
#include "support/headless_fixture.h"
#include "views/event.h"
#include "views/mouse.h"
#include "windows/icon_file.h"
#include "windows/icon_view.h"

namespace {

// Default set at build time; main replaces it with the first argument before any picture is taken.
std::string folder = SNAPSHOT_DIR;
// Counts successful saves only. main turns a count of zero into a failing exit code.
int written = 0;

// Writes whatever the headless display holds at the moment of the call. A failure goes to stderr
// and the run continues with the next picture.
void Save(const std::string& name) {
  const std::string path = folder + "/" + name + ".png";
  if (Headless()->SaveSnapshot(path)) {
    std::printf("%s\n", path.c_str());
    ++written;
  } else {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
  }
}

// Resets the platform first, so nothing drawn or configured for an earlier picture carries over.
// The number returned for the installed driver is what InitGraph needs to select it.
void OpenScreen(int mode) {
  ResetPlatform();
  int driver = InstallUserDriver("HEADLESS", nullptr);
  InitGraph(driver, mode, "");
}

// Every record of the icon file at its own size, and the drawn ones three times
// their size below.
void Icons() {
  OpenScreen(VGAHi);
  SetIconFile(518, BUILD_DIR "/STDICONS.QZI");
  SetFillStyle(SolidFill, 3);
  Bar(0, 0, GetMaxX(), GetMaxY());
  for (uint16_t index = 1; index <= 64; ++index) {
    // Sixteen icons to a row, 36 pixels apart in both directions. Index 17 gives column 0, row 1,
    // so it lands at (4, 40).
    IconView* view = new IconView(static_cast<int16_t>(((index - 1) % 16) * 36 + 4),
                                  static_cast<int16_t>(((index - 1) / 16) * 36 + 4), index);
    view->Draw();
    // The pixels stay on the screen after the view is gone, and the enlargement below reads them
    // back.
    view->Done(true);
  }
  const uint16_t drawn[] = {2, 3, 4, 5, 12, 15, 23, 29, 32, 33, 37, 47, 54, 62};
  int n = 0;
  for (uint16_t index : drawn) {
    // Must stay the same formula as in the loop above, since it finds the icon already drawn
    // there.
    const int sx = (index - 1) % 16 * 36 + 4, sy = (index - 1) / 16 * 36 + 4;
    // An enlarged icon is 96 pixels wide, so a step of 104 leaves 8 between neighbours. The small
    // icons end at y 143, just above 150, and the 14 enlarged ones fill three rows ending at y
    // 453.
    const int zx = (n % 6) * 104 + 8, zy = 150 + (n / 6) * 104;
    // GetPixel and Bar count from the corner of the viewport, so the full screen is selected again
    // after the views have drawn.
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 32; ++i) {
        // One source pixel becomes a 3 by 3 block. Bar includes both corners, hence the + 2.
        SetFillStyle(SolidFill, GetPixel(sx + i, sy + j));
        Bar(zx + i * 3, zy + j * 3, zx + i * 3 + 2, zy + j * 3 + 2);
      }
    ++n;
  }
  Save("icons_all");
}

// The whole font three times its size with French texts, then the primitives.
void FontAndPrimitives() {
  OpenScreen(VGAHi);
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, GetMaxX(), GetMaxY());
  SetTextStyle(DefaultFont, HorizDir, 3);
  for (int row = 0; row < 16; ++row) {
    std::string line;
    // Row 0 begins with code 0. The std::string carries its length, so that character does not end
    // the line.
    for (int col = 0; col < 16; ++col) line += static_cast<char>(row * 16 + col);
    SetColor(15);
    // At size 3 a character of the 8 by 8 font takes 24 pixels. A row therefore ends at x 392,
    // which leaves room for the texts at x 400, and the last row starts at y 443.
    OutTextXY(8, 8 + row * 29, line);
  }
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetColor(14);
  int y = 8;
  for (const char* text : {"Génér", "ation", "Ça été", "où êtes", "«Flèche»", "Élève", "ÇàâäçÑ",
                           "ëîïôöù", "ûüÅÖÜ°"}) {
    // The literals are UTF-8 while the font is indexed by CP437 codes, so accented letters need
    // converting before they are drawn.
    OutTextXY(400, y, ToCp437(text));
    y += 20;
  }
  // Has to come before the clearing below, because the second picture reuses the same screen.
  Save("graph_font");

  SetTextStyle(DefaultFont, HorizDir, 1);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  ClearViewPort();
  SetColor(15);
  OutTextXY(8, 8, "Génération en cours..."_cp);
  OutTextXY(8, 18, "Ça a été très rapide, où êtes-vous ? « déjà » 100 °"_cp);
  OutTextXY(8, 28, "Flèche  Stylo  Main   Élève   Voulez-vous quitter Labyrinthe ?"_cp);
  OutTextXY(8, 38, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789"_cp);
  // The escapes are already font codes and the rest is ASCII, so this string goes out without
  // conversion.
  OutTextXY(8, 48, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ \x10\x11\x1E\x1F\x7F\xDC");
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(SolidFill, c);
    // Each swatch is 34 pixels wide with a gap of 4; colour 15 covers x 578 to 611.
    Bar(8 + c * 38, 200, 8 + c * 38 + 33, 230);
  }
  const uint8_t pattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  SetFillPattern(pattern, 15);
  Bar(8, 240, 200, 300);
  for (int t = 1; t <= 5; ++t) {
    SetLineStyle(SolidLn, 0, t);
    // Gives colours 11 to 15 for thicknesses 1 to 5.
    SetColor(10 + t % 6);
    Line(220, 240 + t * 12, 400, 240 + t * 12);
    Rectangle(420 + t * 40, 240, 450 + t * 40, 300);
  }
  // Line style is shared drawing state: without this the fan and the last rectangle would keep
  // thickness 5.
  SetLineStyle(SolidLn, 0, 1);
  SetColor(15);
  for (int i = 0; i <= 16; ++i) Line(8, 320, 8 + i * 38, 470);
  // From here a text position means its middle. (440, 400) is also the centre of the rectangle
  // drawn round it, so a shift in centring shows at once.
  SetTextJustify(CenterText, CenterText);
  SetColor(14);
  OutTextXY(440, 400, "Centre"_cp);
  Rectangle(400, 390, 480, 410);
  Save("graph_primitives");
}

void MazeWithItsSolution() {
  ResetPlatform();
  setenv("BGIDRIV", "HEADLESS;2", 1);
  DetectMouse();
  ResetMouseTracking();
  InitApplicationUnit();
  SetIconFile(518, BUILD_DIR "/STDICONS.QZI");
  // The pointer is not kept, as the application is reached through TheApplication from here on.
  new Application("Labyrinthe");
  auto* maze = new Maze(0, 18, int16_t(GetMaxX() - 118), int16_t(GetMaxY() - 50), 40, 36);
  TheApplication->Insert(maze);
  maze->Draw();
  maze->Solve();
  // Nothing is redrawn between Solve and this call, so the picture shows what Solve left on the
  // screen.
  Save("maze_40x36_solution");
  TheApplication->Done(true);
  unsetenv("BGIDRIV");
}

// The game itself, driven by a script, with a picture at each stop.
void Game(const char* driver, const std::string& suffix) {
  ResetPlatform();
  setenv("BGIDRIV", driver, 1);
  HeadlessDisplay& d = *Headless();
  auto stop = [&d](const std::string& name) {
    d.Wait(500);
    // The name is captured by value because the callback runs later, when the temporary string
    // passed to stop no longer exists.
    d.Call([name] { Save(name); });
  };
  const auto alt = [](char letter) { return AltKeyCode(static_cast<uint8_t>(letter)); };
  const auto plain = [](char letter) { return KeyCodeForChar(static_cast<uint8_t>(letter)); };
  stop("game_welcome" + suffix);
  d.Key(kbEnter);
  stop("game_main" + suffix);
  d.Key(alt('V'));
  stop("game_levels_menu" + suffix);
  d.Key(kbEsc);
  d.Key(kbEsc);
  d.Key(alt('S'));
  stop("game_solution" + suffix);
  d.Keys({alt('V'), plain('p')});
  stop("game_size_dialog" + suffix);
  d.Key(kbEsc);
  d.Keys({alt('I'), plain('p')});
  stop("game_about" + suffix);
  d.Key(kbEnter);
  d.Key(kbAltX);
  stop("game_quit" + suffix);
  // Answers the question shown in the last picture, so that the game ends by itself and RunForTest
  // can return 0.
  d.Key(plain('o'));
  if (RunForTest(MazeMainBody) != 0) std::fprintf(stderr, "the game did not end as scripted\n");
  unsetenv("BGIDRIV");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) folder = argv[1];
  // Creates missing parent folders too, and accepts a folder that already exists.
  std::filesystem::create_directories(folder);
  Icons();
  FontAndPrimitives();
  MazeWithItsSolution();
  // The suffixes keep the two runs from overwriting each other's pictures.
  Game("HEADLESS;2", "_vga");
  Game("HEADLESS;1", "_ega");
  ResetPlatform();
  std::printf("%d pictures\n", written);
  // One written picture is enough for success; single failures appear only on stderr.
  return written == 0 ? 1 : 0;
}

// What the window shows the desktop beyond the picture: its icon, and Ctrl+F5,
// which saves the screen as a PNG file.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pc/bios_keyboard.h"
#include "platform/display.h"
#include "platform/displays/sdl/window_icon.h"
#include "platform/pc/dos.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/png_writer.h"
#include "platform/graphics/screen.h"
#include "platform/graphics/screenshot.h"
#include "sdl_window_fixture.h"
#include "support/headless_fixture.h"
#include "support/png_reader.h"

namespace fs = std::filesystem;

namespace {

// A private folder for the pictures, removed afterwards.
class PictureFolder {
 public:
  // mkdtemp writes the chosen name over the X's, so it needs a buffer it may change. If it fails,
  // path_ stays empty and the destructor removes nothing.
  PictureFolder() {
    std::string pattern = (fs::temp_directory_path() / "screenshots-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    SetScreenshotFolder(path_);
  }
  // The screenshot folder is a setting of the whole program, so it is reset for the tests that
  // follow. The error_code form of remove_all reports a failed removal without throwing, which a
  // destructor must not do.
  ~PictureFolder() {
    SetScreenshotFolder("");
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // The iterator promises no order; the sort below makes the list comparable.
    for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

// The program's file name without its folder, with which the names of the saved pictures begin.
std::string ProgramBase() { return fs::path(ProgramPath()).filename().string(); }

class ScreenshotTest : public HeadlessTest {};

TEST_F(ScreenshotTest, SavesTheScreenUnderTheFirstFreeNumber) {
  PictureFolder folder;
  ASSERT_FALSE(folder.path().empty());
  // Blocks of 40 by 30 pixels whose colour moves on by one per column and per row: pixel (80, 60)
  // gets (2 + 2) % 16 = 4. All 16 colours appear in the picture.
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, y, (x / 40 + y / 30) % 16);
  const std::string stem = folder.path() + "/" + ProgramBase();
  EXPECT_EQ(SaveScreenshot(), stem + "000.png");
  EXPECT_EQ(SaveScreenshot(), stem + "001.png");
  // A file already there is never overwritten.
  std::ofstream(stem + "002.png") << "kept";
  EXPECT_EQ(SaveScreenshot(), stem + "003.png");
  std::ifstream kept(stem + "002.png");
  std::string content((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(content, "kept");

  int width = 0, height = 0;
  const std::vector<uint32_t> rgb = ReadPng(stem + "003.png", width, height);
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 480);
  // Wrong pixels are counted and checked once, so a bad picture gives one failure and not up to
  // 307200.
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) wrong += rgb[size_t(y) * width + x] != kPalette[TheScreen().Pixel(x, y)];
  EXPECT_EQ(wrong, 0);
}

TEST_F(ScreenshotTest, GoesBesideTheProgramUnlessAFolderIsSet) {
  const std::string program = ProgramPath();
  // The + 1 keeps the slash: "/opt/game" gives "/opt/".
  EXPECT_EQ(ScreenshotFolder(), program.substr(0, program.rfind('/') + 1));
  SetScreenshotFolder("/somewhere/else");
  EXPECT_EQ(ScreenshotFolder(), "/somewhere/else/");
  SetScreenshotFolder("");
}

TEST_F(ScreenshotTest, AMissingFolderIsMadeOneThatCannotTakeTheFileGivesNoPicture) {
  PictureFolder folder;
  // Neither config nor the folder inside it exists yet, so both levels have to be made.
  SetScreenshotFolder(folder.path() + "/config/qzlaby");
  EXPECT_EQ(SaveScreenshot(), folder.path() + "/config/qzlaby/" + ProgramBase() + "000.png");
  fs::remove_all(folder.path() + "/config");
  // A plain file stands where the folder should be, so no folder can be made there.
  std::ofstream(folder.path() + "/file") << "x";
  SetScreenshotFolder(folder.path() + "/file");
  EXPECT_EQ(SaveScreenshot(), "");
  if (geteuid() != 0) {  // root writes anywhere
    const std::string locked = folder.path() + "/locked";
    fs::create_directory(locked);
    // Mode 0500 lets the owner list and enter the folder but not create a file in it.
    chmod(locked.c_str(), 0500);
    SetScreenshotFolder(locked);
    EXPECT_EQ(SaveScreenshot(), "");
    chmod(locked.c_str(), 0700);
  }
  SetScreenshotFolder(folder.path());
  int pictures = 0;
  // The search goes through the subfolders too, so a picture left by a failed save is found
  // wherever it landed.
  for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
    pictures += entry.path().extension() == ".png";
  EXPECT_EQ(pictures, 0);
}

// The icon files' writer: each pixel's opacity in its top byte.
TEST(PngWithAlpha, KeepsColoursAndOpacity) {
  const std::string path = ::testing::TempDir() + "/alpha.png";
  // Clear, opaque blue, half-opaque yellow and opaque white. The yellow would come back darker if
  // the colours were multiplied by their opacity on the way.
  const uint32_t argb[4] = {0x00000000u, 0xFF0000AAu, 0x80FFFF55u, 0xFFFFFFFFu};
  ASSERT_TRUE(WritePngWithAlpha(path, argb, 2, 2));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE works from the format, so that is set first: 2 by 2 pixels of 4 bytes make 16.
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr));
  ASSERT_EQ(image.width, 2u);
  ASSERT_EQ(image.height, 2u);
  for (int i = 0; i < 4; ++i) {
    // The bytes come as red, green, blue, opacity and are put back in the order of argb: FF FF 55
    // 80 becomes 0x80FFFF55.
    const uint32_t got = uint32_t{bytes[4 * i + 3]} << 24 | uint32_t{bytes[4 * i]} << 16 |
                         uint32_t{bytes[4 * i + 1]} << 8 | bytes[4 * i + 2];
    EXPECT_EQ(got, argb[i]) << "pixel " << i;
  }
  std::remove(path.c_str());
  EXPECT_FALSE(WritePngWithAlpha(::testing::TempDir() + "/no/such/folder/alpha.png", argb, 2, 2));
}

TEST(AppIcon, IsTheMazePictureWithTransparentCorners) {
  uint32_t argb[kAppIconSide * kAppIconSide];
  AppIconArgb(argb);
  EXPECT_EQ(argb[0], 0u);                                     // transparent corner
  // Pixels lie row after row, so the index is row * side + column. The palette entry gets a full
  // opacity byte before the comparison.
  EXPECT_EQ(argb[1 * kAppIconSide + 1], 0xFF000000u | kPalette[1]);   // the blue outer wall
  EXPECT_EQ(argb[3 * kAppIconSide + 3], 0xFF000000u | kPalette[14]);  // the player, yellow
  EXPECT_EQ(argb[6 * kAppIconSide + 7], 0xFF000000u | kPalette[15]);  // floor
  int opaque = 0;
  for (uint32_t p : argb) opaque += (p >> 24) == 0xFF;
  EXPECT_GT(opaque, 800);
}

// The window display, with SDL's offscreen video driver.
class WindowKeysTest : public SdlWindowTest {
 protected:
  // Queues the key in SDL and pumps the display at once, so its effects can be checked as soon as
  // this returns.
  void Press(SDL_Scancode scancode, uint16_t mod, bool repeat = false) {
    SDL_Event e = KeyDown(scancode, mod, repeat);
    SDL_PushEvent(&e);
    PumpDisplay();
  }
};

TEST_F(WindowKeysTest, CtrlF5SavesAPictureAndThePlayerNeverSeesTheKey) {
  PictureFolder folder;
  const std::string first = ProgramBase() + "000.png";
  Press(SDL_SCANCODE_F5, KMOD_LCTRL);
  // The display keeps the key for itself: the picture is saved but nothing enters the keyboard
  // buffer.
  EXPECT_EQ(BiosKeyCount(), 0);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{first});
  // Held down: one picture only.
  Press(SDL_SCANCODE_F5, KMOD_LCTRL, true);
  EXPECT_EQ(BiosKeyCount(), 0);
  EXPECT_EQ(folder.Files().size(), 1u);
  // F5 alone, and Ctrl+Alt+F5, reach the program as keys.
  Press(SDL_SCANCODE_F5, KMOD_NONE);
  Press(SDL_SCANCODE_F5, KMOD_LCTRL | KMOD_LALT);
  EXPECT_EQ(BiosKeyCount(), 2);
  // Keys come out in the order pressed, so this is the plain F5: scan code 0x3F in the high byte
  // and no character in the low one.
  EXPECT_EQ(BiosReadKey(), 0x3F00);
  EXPECT_EQ(folder.Files().size(), 1u);
}

}  // namespace

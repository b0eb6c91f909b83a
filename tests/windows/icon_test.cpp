/*
 * Tests icons from the file to the screen: LoadIcon reads one fixed-size record chosen by a number
 * counted from 1, IconView draws it, and IconButton places it beside or above a caption. What
 * appears is compared pixel by pixel with text pictures of the icons, read by Picture and checked
 * by ShowsPicture. The tests share the global IconFileName, which the fixture sets anew before
 * each test, so a test may point it at a short, empty, damaged or absent file. The screen starts
 * in colour 3 while icon faces are 7, so an untouched pixel can be told from a drawn one.
 */
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/graph.h"
#include "platform/pc/heap.h"
#include "support/scratch_folder.h"
#include "windows/icon_button.h"
#include "windows/icon_file.h"
#include "windows/icon_view.h"
#include "windows_test_support.h"

namespace {

const std::string kIconSources = std::string(TEST_DATA_DIR) + "/../../data/icons/";

// The text picture of an icon: 32 rows of palette colours.
std::vector<std::vector<uint8_t>> Picture(const std::string& file) {
  // A file that cannot be opened gives no lines and so an empty picture, which ShowsPicture
  // reports as a failure because it has not 32 rows.
  std::ifstream in(kIconSources + file);
  std::vector<std::vector<uint8_t>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<uint8_t> row;
    // One character is one pixel: '.' is 7, the face colour, '0' to '9' are 0 to 9, and capital
    // letters go on from 10, so 'F' gives 'F' - 'A' + 10 = 15. The test against '9' works because
    // the digits come before the letters in ASCII.
    for (char c : line)
      row.push_back(c == '.' ? 7 : static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10));
    rows.push_back(row);
  }
  return rows;
}

class IconTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    // Done before each test, since several of them change IconFileName and would otherwise leave
    // it to the next one.
    SetIconFile(518, "STDICONS.QZI");
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetFillStyle(SolidFill, 3);
    Bar(0, 0, GetMaxX(), GetMaxY());
  }
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (scratch_ / name).string();
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the path is handed to a reader.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // Whether the 32 x 32 square at (x, y) shows the picture.
  ::testing::AssertionResult ShowsPicture(int x, int y, const std::string& file, int columns = 32) {
    // The picture is read again at each call. A smaller `columns` leaves out the rightmost
    // columns, for places where something else is drawn over the icon; each row of the picture
    // must have at least that many entries.
    const auto picture = Picture(file);
    if (picture.size() != 32) return ::testing::AssertionFailure() << "no picture " << file;
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < columns; ++i)
        if (Pixel(x + i, y + j) != picture[j][i])
          return ::testing::AssertionFailure()
                 << file << " differs at (" << i << ", " << j << "): " << int(Pixel(x + i, y + j))
                 << " instead of " << int(picture[j][i]);
    return ::testing::AssertionSuccess();
  }
  ScratchFolder scratch_{"icon-test"};
};

struct NamedIcon {
  uint16_t index;
  const char* file;
};
// The records that hold a real picture. The tests of blank faces rely on this list: a record from
// 1 to 64 that is not in it is expected to be plain colour 7.
const NamedIcon kIcons[] = {
    {2, "02-down-arrow.txt"},  {3, "03-left-arrow.txt"},    {4, "04-right-arrow.txt"},
    {5, "05-up-arrow.txt"},    {12, "12-cancel.txt"},       {15, "15-new-maze.txt"},
    {23, "23-quit.txt"},       {29, "29-solution.txt"},     {32, "32-help.txt"},
    {33, "33-help.txt"},       {37, "37-warning.txt"},      {47, "47-information.txt"},
    {54, "54-ok.txt"},         {62, "62-question.txt"}};

}  // namespace

TEST_F(IconTest, IconFileIsFoundBesideTheProgram) {
  ASSERT_FALSE(IconFileName.empty());
  EXPECT_NE(IconFileName.find("STDICONS.QZI"), std::string::npos);
  EXPECT_EQ(IconRecordSize, 518);
  // Opened at its end, so that tellg gives the size of the file: at least 64 records of 518 bytes,
  // 33152 in all, and no partial record after the last.
  std::ifstream file(IconFileName, std::ios::binary | std::ios::ate);
  EXPECT_GE(static_cast<long>(file.tellg()), 64L * 518);
  EXPECT_EQ(static_cast<long>(file.tellg()) % 518, 0);
}

TEST_F(IconTest, EveryIconShowsItsPicture) {
  for (const NamedIcon& icon : kIcons) {
    IconView* view = new IconView(10, 10, icon.index);
    ASSERT_NE(view->Image, nullptr) << icon.file;
    view->Draw();
    EXPECT_TRUE(ShowsPicture(10, 10, icon.file));
    view->Done(true);
  }
}

TEST_F(IconTest, OtherRecordsAreBlankFaces) {
  // None of these is in kIcons; 1 and 64 are the ends of the range.
  for (uint16_t index : {1, 6, 40, 64}) {
    IconView* view = new IconView(50, 50, index);
    ASSERT_NE(view->Image, nullptr);
    view->Draw();
    EXPECT_EQ(CountColor(50, 50, 81, 81, 7), 32 * 32) << index;
    view->Done(true);
  }
}

// All 64 records drawn edge to edge, as a row of icon buttons would put them: each
// fills exactly its own 32 x 32 square, without touching its neighbours.
TEST_F(IconTest, IconsEdgeToEdgeEachKeepToTheirSquare) {
  for (uint16_t index = 1; index <= 64; ++index) {
    // Sixteen icons to a row, four rows, from (8, 8): index 17 gives column 0 and row 1, at (8,
    // 40), and index 64 lands at (488, 104).
    IconView* view = new IconView(static_cast<int16_t>(((index - 1) % 16) * 32 + 8),
                                  static_cast<int16_t>(((index - 1) / 16) * 32 + 8), index);
    view->Draw();
    view->Done(true);
  }
  // Sized 65 so that the index itself, up to 64, can be the subscript; entry 0 is not used. The
  // squares are checked only after all the icons are drawn, so an icon that spills over an earlier
  // neighbour is caught too.
  std::vector<bool> named(65);
  for (const NamedIcon& icon : kIcons) {
    named[icon.index] = true;
    EXPECT_TRUE(ShowsPicture((icon.index - 1) % 16 * 32 + 8, (icon.index - 1) / 16 * 32 + 8, icon.file));
  }
  for (uint16_t index = 1; index <= 64; ++index) {
    if (named[index]) continue;
    const int x = (index - 1) % 16 * 32 + 8, y = (index - 1) / 16 * 32 + 8;
    EXPECT_EQ(CountColor(x, y, x + 31, y + 31, 7), 32 * 32) << index;
  }
  // Around the block of icons the background is untouched.
  EXPECT_EQ(CountColor(0, 0, GetMaxX(), 7, 3), (GetMaxX() + 1) * 8);
  // The block ends at row 8 + 4 * 32 - 1 = 135 and at column 8 + 16 * 32 - 1 = 519, so these two
  // counts start at row 136 and column 520.
  EXPECT_EQ(CountColor(0, 8 + 4 * 32, GetMaxX(), GetMaxY(), 3), (GetMaxX() + 1) * (GetMaxY() - 8 - 4 * 32 + 1));
  EXPECT_EQ(CountColor(8 + 16 * 32, 0, GetMaxX(), GetMaxY(), 3),
            (GetMaxX() - 8 - 16 * 32 + 1) * (GetMaxY() + 1));
}

TEST_F(IconTest, IndexZeroLoadsNothing) {
  // Taken before the view is made: neither an image nor the view itself may add to HeapUsed.
  const uint32_t used = HeapUsed();
  IconView* view = new IconView(10, 10, 0);
  EXPECT_EQ(view->Image, nullptr);
  EXPECT_EQ(HeapUsed(), used);
  view->Draw();
  EXPECT_EQ(CountColor(10, 10, 41, 41, 3), 32 * 32);
  view->Done(true);
  EXPECT_EQ(LoadIcon(0), nullptr);
}

TEST_F(IconTest, MissingIconFileGivesNoImage) {
  SetIconFile(518, "ABSENT.QZI");
  EXPECT_EQ(IconFileName, "");
  EXPECT_EQ(LoadIcon(5), nullptr);
  // The other way to have no file: here the name is set, but its folder does not exist, so it is
  // the opening that fails.
  IconFileName = std::string(BUILD_DIR) + "/no/such/STDICONS.QZI";
  EXPECT_EQ(LoadIcon(5), nullptr);
  IconView* view = new IconView(10, 10, 5);
  EXPECT_EQ(view->Image, nullptr);
  view->Draw();
  EXPECT_EQ(CountColor(10, 10, 41, 41, 3), 32 * 32);
  view->Done(true);
}

TEST_F(IconTest, ShortFileAndIndexBeyondItsEndGiveZeroRecords) {
  std::ifstream real(IconFileName, std::ios::binary);
  // 618 bytes: record 1 is whole, record 2 has only its first 100 bytes, and records 3 and 500
  // start beyond the end.
  std::vector<uint8_t> bytes(518 + 100);
  real.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  IconFileName = WriteFile("short.qzi", bytes);
  uint8_t* first = LoadIcon(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first[4], bytes[4]);
  FreeIcon(first);
  // FreeIcon also clears the caller's pointer.
  EXPECT_EQ(first, nullptr);
  for (uint16_t index : {2, 3, 500}) {
    uint8_t* icon = LoadIcon(index);
    ASSERT_NE(icon, nullptr) << index;
    // Record 2 must be zero throughout: the 100 bytes that could be read are not kept.
    EXPECT_EQ(std::vector<uint8_t>(icon, icon + 518), std::vector<uint8_t>(518, 0)) << index;
    IconView* view = new IconView(10, 10, index);
    view->Draw();  // a zero record draws no more than its header says
    // The count starts at (12, 12), so the first two rows and columns of the square are left
    // unchecked.
    EXPECT_EQ(CountColor(12, 12, 41, 41, 3), 30 * 30) << index;
    view->Done(true);
    FreeIcon(icon);
  }
  IconFileName = WriteFile("empty.qzi", {});
  uint8_t* none = LoadIcon(1);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none[0], 0);
  FreeIcon(none);
}

TEST_F(IconTest, DamagedRecordHeaderIsNotDrawn) {
  std::vector<uint8_t> bytes(518, 0xFF);  // claims the largest image
  IconFileName = WriteFile("damaged.qzi", bytes);
  IconView* view = new IconView(10, 10, 1);
  ASSERT_NE(view->Image, nullptr);
  view->Draw();
  // The record was loaded, as Image is not null; it is the drawing that turns it down, and it
  // leaves no pixel changed.
  EXPECT_EQ(CountColor(0, 0, 200, 200, 3), 201 * 201);
  view->Done(true);
}

TEST_F(IconTest, HorizontalIconButtonPutsTheIconLeftOfTheCaption) {
  IconButton* b = new IconButton(100, 100, 0, 0, cmdQuit, 0, "~Quitter", 23, false, 0);
  EXPECT_EQ(b->Height, 40);
  // Seven letters of 8 pixels and 40 for the icon with its margins make 96; the '~' only marks the
  // hot letter and takes no room.
  EXPECT_EQ(b->Width, 7 * 8 + 40);
  EXPECT_EQ(b->IconX, 4);
  EXPECT_EQ(b->IconY, 4);
  EXPECT_EQ(b->TextX, (96 + 32) / 2);
  EXPECT_EQ(b->TextY, 20);
  b->Draw();
  Snapshot("icon_button_horizontal");
  // The white hot letter, one pixel left of its place, reaches the icon's last column.
  EXPECT_TRUE(ShowsPicture(104, 104, "23-quit.txt", 31));
  EXPECT_GT(CountColor(140, 112, 195, 128, 0), 0);   // caption
  EXPECT_GT(CountColor(140, 112, 195, 128, 15), 0);  // hot letter
  // This face is drawn with the icon one pixel further right and down, from (104, 104) to (105,
  // 105).
  b->DrawFace(false);
  EXPECT_TRUE(ShowsPicture(105, 105, "23-quit.txt", 31));
  EXPECT_EQ(Pixel(101, 120), 8);
  b->Done(true);
}

TEST_F(IconTest, IconButtonLayouts) {
  // The numbers follow from the size. Horizontal, 60 x 50: the icon is centred at (60 - 32) / 2 =
  // 14 and (50 - 32) / 2 = 9, the text at (60 + 32) / 2 = 46. Vertical with "Aide": the height
  // grows from 40 to 56, the icon sits 5 above the centre, (56 - 32) / 2 - 5 = 7, and the text 10
  // above the bottom, 56 - 10 = 46.
  struct Case {
    int16_t width, height;
    const char* caption;
    bool vertical;
    int16_t w, h, icon_x, icon_y, text_x, text_y;
  } cases[] = {
      {0, 0, "", false, 40, 40, 4, 4, 36, 20},
      {60, 50, "", false, 60, 50, 14, 9, 46, 25},
      {0, 0, "Aide", true, 40, 56, 4, 7, 20, 46},
      {70, 60, "Aide", true, 70, 60, 19, 9, 35, 50},
      {0, 0, "", true, 40, 40, 4, 4, 20, 30},
  };
  for (const Case& c : cases) {
    IconButton* b = new IconButton(0, 0, c.width, c.height, cmdHelp, 0, c.caption, 32, c.vertical, 0);
    EXPECT_EQ(b->Width, c.w) << c.caption << c.vertical;
    EXPECT_EQ(b->Height, c.h) << c.caption << c.vertical;
    EXPECT_EQ(b->IconX, c.icon_x) << c.caption << c.vertical;
    EXPECT_EQ(b->IconY, c.icon_y) << c.caption << c.vertical;
    EXPECT_EQ(b->TextX, c.text_x) << c.caption << c.vertical;
    EXPECT_EQ(b->TextY, c.text_y) << c.caption << c.vertical;
    b->Done(true);
  }
}

TEST_F(IconTest, VerticalIconButtonPutsTheIconAboveTheCaption) {
  IconButton* b = new IconButton(200, 100, 0, 0, cmdHelp, kbF1, "Ai~de", 32, true, 0);
  b->Draw();
  Snapshot("icon_button_vertical");
  // The offset (4, 7) is the one the layout table gives for a 40 x 56 button; the caption is then
  // looked for around row 46.
  EXPECT_TRUE(ShowsPicture(204, 107, "32-help.txt"));
  EXPECT_GT(CountColor(200 + 4, 100 + 41, 200 + 36, 100 + 52, 0), 0);
  b->Done(true);
}

TEST_F(IconTest, IconButtonReadsTheFileAtEveryFaceDrawing) {
  IconButton* b = new IconButton(100, 100, 0, 0, cmdOk, 0, "", 54, false, 0);
  b->Draw();
  EXPECT_TRUE(ShowsPicture(104, 104, "54-ok.txt"));
  // Measured while the button exists and has been drawn, so the later comparison shows that a
  // drawing leaves no image behind on the heap.
  const uint32_t used = HeapUsed();
  IconFileName = "";  // the file is gone: the face is drawn without the icon
  b->Draw();
  EXPECT_EQ(CountColor(104, 104, 135, 135, 7), 32 * 32);
  EXPECT_EQ(HeapUsed(), used);
  b->Done(true);
}

// The game's own help file as the viewer lays it out: a number never leaves its
// unit or the "x" of a size at a line's end, and French punctuation never starts
// a line, because the blanks there are no-break spaces (0xFF in code page 437).
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "app/app_fixture.h"
#include "app/application.h"
#include "help/help_unit.h"
#include "help/help_window.h"
#include "help/reader/help_file.h"
#include "help/reader/help_topic.h"
#include "help_application_fixture.h"
#include "platform/graphics/cp437.h"
#include "settings/record/settings_record.h"
#include "storage/file_storage.h"
#include "windows/icon_file.h"

namespace {

constexpr char kNoBreak = char(0xFF);

std::unique_ptr<HelpFile> GameHelp() {
  return std::make_unique<HelpFile>(new FileStorage(BUILD_DIR "/qzlaby.HLP", dosOpenRead, 0));
}

// What the reader sees of a byte string: no-break spaces as "~", the rest as UTF-8.
std::string Readable(std::string text) {
  for (char& c : text)
    if (c == kNoBreak) c = '~';
  return FromCp437(text);
}

// Every paragraph that the viewer wraps: between a number and what it counts,
// inside a size, and before ":", ";", "?", "!" and "»" (after "«") the blank
// is one that no line break takes.
TEST(GameHelpSpacingTest, WrappedTextKeepsQuantitiesAndPunctuationTogether) {
  const std::unique_ptr<HelpFile> file = GameHelp();
  ASSERT_GT(file->Index->Count, 0);
  const std::regex breakable(
      "[0-9] (x|cases|lignes|pixels|millisecondes|secondes|minutes|Ko|Mo)\\b"
      "|x [0-9]"
      "| [:;?!\xAF]"        // \xAF: "»" in code page 437
      "|\xAE ");             // \xAE: "«"
  int paragraphs = 0;
  for (int context = 0; context < file->Index->Count; ++context) {
    if (file->Index->Offsets[context] <= 0) continue;
    std::unique_ptr<HelpTopic> topic(LoadTopic(*file, context));
    for (const HelpParagraph* p = topic->First; p != nullptr; p = p->Next) {
      if (p->Wrap == 0) continue;
      ++paragraphs;
      const std::string text(reinterpret_cast<const char*>(p->Text()), p->Length);
      for (auto it = std::sregex_iterator(text.begin(), text.end(), breakable); it != std::sregex_iterator();
           ++it) {
        const size_t from = size_t(std::max<long>(0, it->position() - 20));
        ADD_FAILURE() << "page " << context << ": a line may break in \"" << Readable(it->str()) << "\" of \""
                      << Readable(text.substr(from, 50)) << "\"";
      }
    }
  }
  EXPECT_GT(paragraphs, 20);
}

class GameHelpPageTest : public HelpApplicationTest {
 protected:
  void SetUp() override {
    HelpApplicationTest::SetUp();
    app->SetHelpFile(BUILD_DIR "/qzlaby.HLP", 4, 3);
    app->Activate();
    Display().MouseMove(0, 479);  // keep the pointer off the pane
  }
};

// The about page, as help on the about box shows it: "100 x 90 cases." stays on
// one line of the pane, and its no-break spaces show as blanks.
TEST_F(GameHelpPageTest, TheAboutPageKeepsTheLargestSizeOnOneLine) {
  Display().Wait(300);
  Display().Call([this] {
    auto* help = ModalStack != nullptr ? dynamic_cast<HelpWindow*>(ModalStack->Executed) : nullptr;
    ASSERT_NE(help, nullptr);
    int row = 0;
    std::string line;
    for (int j = 1; j <= help->Rows && row == 0; ++j) {
      line = GetLine(*help->Topic, help->Top + j);
      if (line.find("100") != std::string::npos) row = j;
    }
    ASSERT_NE(row, 0) << "no line with the largest size";
    std::string blanks = line;
    for (char& c : blanks)
      if (c == kNoBreak) c = ' ';
    const size_t at = blanks.find("100 x 90 cases.");
    ASSERT_NE(at, std::string::npos) << "line " << row << ": \"" << Readable(line) << "\"";
    // In pixels: each character cell of the pane (8 x 8 from (4, 4) inside the
    // pane, 10 pixels a row) shows text where a letter stands, nothing at a blank.
    const int x0 = help->OriginX + 10 + 4, y0 = help->OriginY + 24 + 4 + 10 * (row - 1);
    for (size_t i = at; i < at + 15; ++i) {
      const int x = x0 + 8 * int(i);
      const int ink = CountColor(x, y0, x + 7, y0 + 7, Settings.HelpTextColor);
      if (blanks[i] == ' ') EXPECT_EQ(ink, 0) << "column " << i;
      else EXPECT_GT(ink, 0) << "column " << i << " '" << blanks[i] << "'";
    }
  });
  Display().Key(kbEsc);
  app->ShowHelp(16);
  EXPECT_EQ(ModalStack, nullptr);
}

}  // namespace

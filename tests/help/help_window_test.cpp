// The help window on the headless display: geometry, colours, the selection and
// its keys and clicks, scrolling, the buttons, and ShowHelp's guards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/application.h"
#include "controls/scroll_bar.h"
#include "help/help_unit.h"
#include "help/help_window.h"
#include "help_application_fixture.h"
#include "help_fixture.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/heap.h"
#include "platform/displays/key_translation.h"
#include "platform/graphics/screen.h"
#include "settings/record/settings_record.h"
#include "support/mouse_taps.h"
#include "views/mouse.h"
#include "windows/button.h"
#include "windows/icon_file.h"

namespace {

uint16_t Alt(char letter) { return AltKeyCode(uint8_t(letter)); }

std::string Numbered(int from, int to) {
  std::string text;
  for (int n = from; n <= to; ++n) text += "ligne " + std::to_string(n) + "\r";
  return text;
}

// Context 1: a heading, a link to 2 on line 2, a mark on line 3, a link leading
// nowhere (-5) on line 4, 40 lines in all and a link to 3 on line 35.
// Context 2: two lines, a link back to 1. Context 3: no references.
// Context 4: only references that lead nowhere. Context 5: three lines, a link
// on line 3 listed before one on line 1.
std::vector<TopicData> Topics() {
  const std::string head = "%Titre\rvoir deux\rune marque\rnulle part\r";  // 4 lines, 40 bytes
  const std::string tail = Numbered(5, 34) + "vers trois\r" + Numbered(36, 40);
  return {{},
          {{{false, head}, {false, tail}}, {{2, 13, 4}, {-1, 19, 6}, {-5, 30, 5}, {3, uint16_t(41 + Numbered(5, 34).size()), 4}}},
          {{{false, "Deux\rretour vers un"}}, {{1, 13, 2}}},
          {{{true, "Rien à suivre ici."_cp}}, {}},
          {{{false, "a\rb"}}, {{-1, 1, 1}, {-3, 3, 1}}},
          {{{false, "un\rdeux\rtrois"}}, {{3, 9, 5}, {2, 1, 2}}}};
}

class HelpWindowTest : public HelpApplicationTest {
 protected:
  void SetUp() override {
    HelpApplicationTest::SetUp();
    app->Activate();
    Display().MouseMove(0, 479);  // keep the pointer off what is looked at
  }

  // Runs a help window over Topics() modally, the script queued before ending with Esc.
  uint16_t Run(uint16_t context, uint16_t help_context = 4, uint16_t index_context = 3) {
    Display().Key(kbEsc);
    auto* file = new HelpFile(new MemoryStorage(BuildHelpFile(Topics()), false));
    return ExecView(new HelpWindow(file, context, help_context, index_context), nullptr);
  }
  // Looks once the window has taken the input before (a pressed button shows its
  // pressed face for 200 ms first).
  void Check(std::function<void()> fn) {
    Display().Wait(300);
    Display().Call(std::move(fn));
  }
  static HelpWindow& Shown() {
    auto* help = ModalStack != nullptr ? dynamic_cast<HelpWindow*>(ModalStack->Executed) : nullptr;
    if (help == nullptr) throw std::runtime_error("no help window");
    return *help;
  }
  static std::vector<std::string> Captions(HelpWindow& help) {
    std::vector<std::string> captions;
    for (View* view = help.First; view != nullptr; view = view->Next)
      if (auto* button = dynamic_cast<Button*>(view); button != nullptr && button->Command != cmdClose)
        captions.emplace_back(StrView(button->Caption));
    return captions;
  }
  static Button* ButtonAt(HelpWindow& help, const std::string& caption) {
    for (View* view = help.First; view != nullptr; view = view->Next)
      if (auto* button = dynamic_cast<Button*>(view); button != nullptr && StrView(button->Caption) == caption)
        return button;
    return nullptr;
  }
  // Pane pixels of a colour on shown row j (1-based).
  int RowColor(HelpWindow& help, int j, uint8_t color) const {
    const int x = help.OriginX + 10, y = help.OriginY + 24 + 4 + 10 * (j - 1);
    return CountColor(x, y, x + 8 * 64 + 8, y + 8, color);
  }
};

TEST_F(HelpWindowTest, OnVgaThePaneHas64ColumnsAnd29RowsInACentredWindow) {
  Check([this] {
    HelpWindow& help = Shown();
    EXPECT_EQ(help.Columns, 64);
    EXPECT_EQ(help.Rows, 29);
    EXPECT_EQ(help.OriginX, 47);
    EXPECT_EQ(help.OriginY, 52);
    // 545 wide as built; the scroll bar's frame margin widens it to 555.
    EXPECT_EQ(help.Width, 555);
    EXPECT_EQ(help.Height, 374);
    EXPECT_EQ(StrView(help.Title), "AIDE");
    EXPECT_EQ(help.TitleColor, Settings.HelpWindowColor);
    EXPECT_EQ(help.Scroller->OriginX, 47 + 531);
    EXPECT_EQ(help.Scroller->OriginY, 52 + 23);
    EXPECT_EQ(help.Scroller->Height, 300);
    EXPECT_EQ(Captions(help), (std::vector<std::string>{"Aide", "Index", "Retour", "Annule"}));
    EXPECT_EQ(ButtonAt(help, "Aide")->OriginX, 47 + 19);
    EXPECT_EQ(ButtonAt(help, "Index")->OriginX, 47 + 109);
    EXPECT_EQ(ButtonAt(help, "Retour")->OriginX, 47 + 199);
    EXPECT_EQ(ButtonAt(help, "Annule")->OriginX, 47 + 454);
    EXPECT_EQ(ButtonAt(help, "Aide")->OriginY, 52 + 333);
    EXPECT_EQ(ButtonAt(help, "Aide")->Width, 80);
    EXPECT_EQ(ButtonAt(help, "Aide")->Height, 24);
    EXPECT_TRUE(help.BackButton->State & stDisabled);
    // The scroll bar stands for the topic's lines.
    EXPECT_EQ(help.Scroller->Minimum, 0);
    EXPECT_EQ(help.Scroller->Maximum, 39);
    EXPECT_EQ(help.Scroller->PageStep, 29);
    EXPECT_EQ(help.Scroller->ArrowStep, 1);
    // The black frame around pane and scroll bar, the pane's background.
    EXPECT_EQ(Pixel(47 + 9, 52 + 23), 0);
    EXPECT_EQ(Pixel(47 + 546, 52 + 323), 0);
    EXPECT_EQ(Pixel(47 + 11, 52 + 25), Settings.HelpBackColor);
    EXPECT_EQ(Pixel(47 + 530, 52 + 322), Settings.HelpBackColor);
    Snapshot("help_window_vga");
  });
  EXPECT_EQ(Run(1), cmdCancel);
}

class HelpWindowEgaTest : public HelpWindowTest {
 protected:
  const char* Bgidriv() const override { return "HEADLESS;1"; }
};

TEST_F(HelpWindowEgaTest, On350LinesThePaneHas19Rows) {
  Check([] {
    HelpWindow& help = Shown();
    EXPECT_EQ(help.Columns, 64);
    EXPECT_EQ(help.Rows, 19);
    EXPECT_EQ(help.Height, 274);
    EXPECT_EQ(help.OriginY, (349 - 274) / 2);
    EXPECT_EQ(help.Scroller->Height, 200);
  });
  Run(1);
}

TEST_F(HelpWindowTest, HeadingsLinksMarksAndTheSelectionHaveTheirColours) {
  Check([this] {
    HelpWindow& help = Shown();
    EXPECT_GT(RowColor(help, 1, Settings.HelpHeadingColor), 20);  // "Titre", percent sign dropped
    EXPECT_EQ(RowColor(help, 1, Settings.HelpTextColor), 0);
    EXPECT_GT(RowColor(help, 2, Settings.HelpLinkColor), 10);    // "deux"
    EXPECT_GT(RowColor(help, 3, Settings.HelpMarkColor), 10);    // "marque"
    EXPECT_GT(RowColor(help, 4, Settings.HelpLinkColor), 10);    // -5 shows as a link
    EXPECT_EQ(RowColor(help, 5, Settings.HelpLinkColor), 0);
    // Link 1 ("deux", line 2, column 5) is selected: its rectangle in the pane.
    const int x = help.OriginX + 10, y = help.OriginY + 24;
    EXPECT_EQ(Pixel(x + 8 * 5 + 2, y + 10 * 2 - 8), Settings.HelpSelectColor);
    EXPECT_EQ(Pixel(x + 8 * 9 + 5, y + 10 * 2 + 3), Settings.HelpSelectColor);
    EXPECT_EQ(CountColor(x, y, x + 520, y + 10 * 2 - 9, Settings.HelpSelectColor), 0);
  });
  Run(1);
}

// References listed out of the order of the text are each drawn on their line.
TEST_F(HelpWindowTest, ReferencesOutOfTextOrderAreAllDrawn) {
  // "un" on row 1 is the second reference, "trois" on row 3 the first.
  Check([this] {
    for (const int row : {1, 2, 3})
      EXPECT_EQ(RowColor(Shown(), row, Settings.HelpLinkColor) > 5, row != 2) << "row " << row;
  });
  Display().Key(kbTab);
  Check([] { EXPECT_EQ(Shown().Selected, 2); });
  Run(5);
}

TEST_F(HelpWindowTest, TabStepsOverWhatLeadsNowhereAndScrollsBothWays) {
  Display().Key(kbTab);
  Check([] {
    HelpWindow& help = Shown();
    EXPECT_EQ(help.Selected, 4);  // the link on line 35
    EXPECT_EQ(help.Top, 35 - 29);
    EXPECT_EQ(help.Scroller->Value, 6);
  });
  Display().Key(kbTab);  // after the last comes the first, and the pane scrolls back
  Check([] {
    EXPECT_EQ(Shown().Selected, 1);
    EXPECT_EQ(Shown().Top, 1);  // line 2 is the first shown
    EXPECT_EQ(Shown().Scroller->Value, 1);
  });
  Display().Key(kbShiftTab);  // before the first comes the last
  Check([] { EXPECT_EQ(Shown().Selected, 4); });
  Display().Key(kbShiftTab);
  Check([] { EXPECT_EQ(Shown().Selected, 1); });
  Run(1);
}

TEST_F(HelpWindowTest, WithoutAReferenceToFollowTabMovesTheFocusAndEnterDoesNothing) {
  // Context 3 has no references, context 4 only ones that lead nowhere.
  for (uint16_t context : {3, 4}) {
    Check([] { EXPECT_EQ(Shown().Current, Shown().Scroller); });
    Display().Key(kbTab);
    Check([] { EXPECT_EQ(StrView(static_cast<Button*>(Shown().Current)->Caption), "Aide"); });
    Display().Key(kbShiftTab);
    Check([] { EXPECT_EQ(Shown().Current, Shown().Scroller); });
    Display().Key(kbEnter);
    Check([this, context] {
      HelpWindow& help = Shown();
      EXPECT_EQ(help.Topic->RefCount, context == 3 ? 0 : 2);
      EXPECT_EQ(GetLine(*help.Topic, 1), context == 3 ? "Rien à suivre ici."_cp : "a");
      const int x = help.OriginX + 10, y = help.OriginY + 24;
      EXPECT_EQ(CountColor(x, y, x + 520, y + 298, Settings.HelpSelectColor), 0);
    });
    EXPECT_EQ(Run(context), cmdCancel);
  }
}

TEST_F(HelpWindowTest, EnterFollowsAndRetourComesBackDisabled) {
  Display().Key(kbEnter);
  Check([] {
    EXPECT_EQ(GetLine(*Shown().Topic, 1), "Deux");
    EXPECT_FALSE(Shown().BackButton->State & stDisabled);
    EXPECT_EQ(Shown().Selected, 1);
  });
  Display().Key(Alt('R'));
  Check([] {
    EXPECT_EQ(GetLine(*Shown().Topic, 1), "%Titre");
    EXPECT_TRUE(Shown().BackButton->State & stDisabled);
  });
  // Index, then a link back to the first context: disabled again.
  Display().Key(kbEnter);
  Display().Key(kbEnter);
  Check([] {
    EXPECT_EQ(GetLine(*Shown().Topic, 1), "%Titre");
    EXPECT_TRUE(Shown().BackButton->State & stDisabled);
  });
  Display().Key(Alt('I'));
  Check([] {
    EXPECT_EQ(GetLine(*Shown().Topic, 1), "Rien à suivre ici."_cp);
    EXPECT_FALSE(Shown().BackButton->State & stDisabled);
    EXPECT_EQ(Shown().Scroller->Maximum, 0);
  });
  Display().Key(Alt('D'));  // the help-on-help topic: context 4
  Check([] { EXPECT_EQ(GetLine(*Shown().Topic, 1), "a"); });
  Run(1);
}

TEST_F(HelpWindowTest, TheButtonsRowFollowsTheContextsGiven) {
  Check([] {
    EXPECT_EQ(Captions(Shown()), (std::vector<std::string>{"Aide", "Retour", "Annule"}));
    EXPECT_EQ(Shown().BackButton->OriginX, Shown().OriginX + 109);
  });
  Run(1, 4, 0);
  Check([] {
    EXPECT_EQ(Captions(Shown()), (std::vector<std::string>{"Retour", "Annule"}));
    EXPECT_EQ(Shown().BackButton->OriginX, Shown().OriginX + 19);
  });
  Run(1, 0, 0);
}

TEST_F(HelpWindowTest, AShortTopicLeavesEmptyRowsAndItsRangeIsItsLines) {
  Check([this] {
    HelpWindow& help = Shown();
    EXPECT_EQ(help.Scroller->Maximum, 1);
    EXPECT_GT(RowColor(help, 2, Settings.HelpTextColor), 10);
    for (int j = 3; j <= help.Rows; ++j) EXPECT_EQ(RowColor(help, j, Settings.HelpTextColor), 0) << j;
  });
  Run(2);
}

TEST_F(HelpWindowTest, ClicksSelectDoubleClicksFollowAndMissesDoNothing) {
  // "deux" on line 2 at column 5, "nulle" (leading nowhere) on line 4.
  const int x0 = 47 + 16, y0 = 52 + 30;
  Display().Click(x0 + 8 * 3, y0 + 15);  // line 2, column 3: no link there
  Check([] { EXPECT_EQ(Shown().Selected, 1); });
  Display().Click(x0 + 8 * 1, y0 + 35);  // "nulle": never selected
  Check([] {
    EXPECT_EQ(Shown().Selected, 1);
    EXPECT_EQ(GetLine(*Shown().Topic, 1), "%Titre");
  });
  Display().Key(kbTab);
  Check([] {
    EXPECT_EQ(Shown().Selected, 4);
    EXPECT_EQ(Shown().Top, 6);
  });
  Display().Key(kbCtrlPgUp);  // the scroll bar back to the top; the selection stays
  Display().Click(x0 + 8 * 6, y0 + 15);
  Check([] {
    EXPECT_EQ(Shown().Top, 0);
    EXPECT_EQ(Shown().Selected, 1);
  });
  Display().Click(x0 + 8 * 6, y0 + 15);
  Check([] { EXPECT_EQ(GetLine(*Shown().Topic, 1), "Deux"); });
  Run(1);
}

TEST_F(HelpWindowTest, TheScrollBarsKeysAndArrowsScrollThePane) {
  Display().Key(kbDown);
  Check([] {
    EXPECT_EQ(Shown().Top, 1);
    EXPECT_EQ(GetLine(*Shown().Topic, Shown().Top + 1), "voir deux");
  });
  Display().Key(kbPgDn);
  Check([] { EXPECT_EQ(Shown().Top, 30); });
  Display().Key(kbCtrlPgUp);
  Check([] { EXPECT_EQ(Shown().Top, 0); });
  // The down arrow at the bottom of the bar, by mouse: outside the pane.
  Check([] {
    ScrollBar& bar = *Shown().Scroller;
    EXPECT_EQ(bar.HitTest(47 + 531 + 7, 52 + 23 + 300 - 7), sbDownArrow);
  });
  Display().MouseMove(47 + 531 + 7, 52 + 23 + 300 - 7);
  Display().MouseDown();
  Display().Wait(10);
  Display().MouseUp();
  Check([] { EXPECT_GE(Shown().Top, 1); });
  Run(1);
}

// Press and release that reach the driver together: a tap on the scroll bar's
// down arrow scrolls one line; a tap on a link selects it, two taps follow it.
TEST_F(HelpWindowTest, TapsScrollSelectAndFollowLikeClicks) {
  const int arrow_x = 47 + 531 + 7, arrow_y = 52 + 23 + 300 - 7;
  for (int top = 1; top <= 3; ++top) {
    Tap(Display(), arrow_x, arrow_y);
    Check([top] { EXPECT_EQ(Shown().Top, top); });
  }
  Display().Key(kbCtrlPgUp);
  Display().Key(kbTab);  // the link on line 35 selected
  Display().Key(kbCtrlPgUp);
  const int x0 = 47 + 16, y0 = 52 + 30;
  Tap(Display(), x0 + 8 * 6, y0 + 15);  // "deux"
  Check([] {
    EXPECT_EQ(Shown().Selected, 1);
    EXPECT_EQ(GetLine(*Shown().Topic, 1), "%Titre") << "one tap only selects";
  });
  DoubleTap(Display(), x0 + 8 * 6, y0 + 15, 80);
  Check([] { EXPECT_EQ(GetLine(*Shown().Topic, 1), "Deux"); });
  Run(1);
}

TEST_F(HelpWindowTest, HelpInsideHelpOpensNoSecondWindow) {
  // Without an "Aide" button F1 becomes a help request, which HelpBusy refuses.
  app->SetHelpFile(BUILD_DIR "/qzlaby.HLP", 4, 3);
  Display().Key(kbEsc);  // the window that ShowHelp opens
  Display().Key(kbF1);
  Check([] {
    EXPECT_EQ(ModalStack->Previous, nullptr);
    EXPECT_TRUE(TheApplication->HelpBusy);
  });
  Display().Key(kbEsc);
  auto* file = new HelpFile(new MemoryStorage(BuildHelpFile(Topics()), false));
  // Runs as ShowHelp would, with the busy flag raised.
  app->HelpBusy = true;
  ExecView(new HelpWindow(file, 1, 0, 3), nullptr);
  app->HelpBusy = false;
  // And through ShowHelp itself on the game's file.
  app->ShowHelp(2);
  EXPECT_EQ(ModalStack, nullptr);
  EXPECT_FALSE(app->HelpBusy);
}

TEST_F(HelpWindowTest, BeforeSetHelpFileHelpDoesNothing) {
  ASSERT_TRUE(app->HelpBusy);
  Display().Key(kbEsc);  // would close a window, were one opened
  app->ShowHelp(2);
  EXPECT_EQ(ModalStack, nullptr);
  EXPECT_FALSE(Display().ScriptDone());
}

TEST_F(HelpWindowTest, AContextWithoutATopicShowsTheNoHelpTopicAndEverythingIsGivenBack) {
  const uint32_t before = HeapUsed();
  Check([] {
    EXPECT_EQ(GetLine(*Shown().Topic, 2), "Désolé. Aucune aide disponible dans ce contexte."_cp);
    EXPECT_EQ(Shown().Scroller->Maximum, 1);
  });
  Run(9);
  EXPECT_EQ(HeapUsed(), before);
}

}  // namespace

namespace {

TEST_F(HelpWindowTest, ShowHelpShowsTheSettingsPointerMeanwhileAndPutsTheOldOneBack) {
  app->SetHelpFile(BUILD_DIR "/qzlaby.HLP", 4, 3);
  Settings.MouseCursor = 2;
  SetMouseCursor(3);
  Check([] {
    EXPECT_EQ(CurrentCursor, 2);
    EXPECT_EQ(GetLine(*Shown().Topic, 1), "%Le labyrinthe");
    EXPECT_EQ(Shown().FirstContext, 2);
  });
  Display().Key(kbEsc);
  app->ShowHelp(2);
  EXPECT_EQ(CurrentCursor, 3);
  EXPECT_FALSE(app->HelpBusy);
  EXPECT_TRUE(Display().ScriptDone());
}

}  // namespace

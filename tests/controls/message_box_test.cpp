// Message boxes: tables, geometry, the help button, answers through the modal loop.
#include "controls/message_box.h"

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "platform/graphics/cp437.h"
#include "settings/record/settings_record.h"
#include "windows/button.h"
#include "windows/icon_view.h"
#include "windows/static_text.h"

namespace {

// Builds message boxes and checks them in three ways: the constant tables they are made from, the
// views inside a freshly built box, and the answers and pixels produced while a box runs modally.
// The geometry tests construct a box directly, sort its child views with PartsOf, compare
// positions and finish with Done. The modal tests queue keys, clicks and callbacks on Display()
// before calling ExecView, because that call returns only once the box has its answer. Expected
// coordinates assume a 640 by 480 screen.
struct Parts {
  IconView* Icon = nullptr;
  StaticText* Text = nullptr;
  std::vector<Button*> Buttons;  // without the close box
  int CloseBoxes = 0;
};

// Walks the box's null-terminated sibling list and sorts the children by dynamic type. Buttons
// keep list order, which the tests compare with the order on screen; for icon and text the last
// match wins, and null means none was found. The pointers are borrowed from the box, so read them
// before Done.
Parts PartsOf(MessageBox* box) {
  Parts parts;
  for (View* view = box->First; view != nullptr; view = view->Next) {
    // The close box is tested first so that it can't be collected as an ordinary button, even
    // where its type derives from Button.
    if (dynamic_cast<CloseBox*>(view) != nullptr) {
      ++parts.CloseBoxes;
    } else if (auto* button = dynamic_cast<Button*>(view)) {
      parts.Buttons.push_back(button);
    } else if (auto* icon = dynamic_cast<IconView*>(view)) {
      parts.Icon = icon;
    } else if (auto* text = dynamic_cast<StaticText*>(view)) {
      parts.Text = text;
    }
  }
  return parts;
}

// Captions come back without the tilde that marks the hot letter in the table: "~Oui" there is
// "Oui" here.
std::vector<std::string> Captions(const Parts& parts) {
  std::vector<std::string> captions;
  for (Button* button : parts.Buttons) captions.emplace_back(StrView(button->Caption));
  return captions;
}

using MessageBoxTest = ControlsTest;

TEST_F(MessageBoxTest, TitleAndButtonTables) {
  struct Title {
    uint16_t kind;
    std::string title;
  };
  const Title titles[6] = {{mtWarning, "Attention!"}, {mtError, "Erreur"},
                           {mtInformation, "Information"}, {mtConfirm, "Confirmer"},
                           {mtRemark, "Remarque"}, {mtAbout, "A propos..."}};
  for (int kind = 0; kind < 6; ++kind) {
    SCOPED_TRACE(kind);
    // Pins the constant to its table index, since the box kind selects the title by position.
    EXPECT_EQ(titles[kind].kind, kind);
    EXPECT_EQ(kMessageBoxTitles[kind], titles[kind].title);
  }
  struct Row {
    uint16_t bit;
    std::string caption;
    uint16_t command, shortcut;
  };
  const Row rows[10] = {{mbYes, "~Oui", cmdYes, 0},         {mbNo, "~Non", cmdNo, 0},
                        {mbOk, "O~K", cmdOk, kbEnter},      {mbCancel, "~Annuler", cmdCancel, kbEsc},
                        {mbAbort, "A~bandon", cmdAbort, 0}, {mbRetry, "~Reprise", cmdRetry, 0},
                        {mbIgnore, "~Ignore", cmdIgnore, 0}, {mbNew, "~Nouveau", 18, 0},
                        {mbModify, "~Modifie", 17, 0},      {mbHelp, "Ai~de", cmdHelp, kbF1}};
  for (int bit = 0; bit < 10; ++bit) {
    SCOPED_TRACE(bit);
    // Pins each flag to its row: bit n selects entry n, so mbYes must be 1 and mbHelp, in row 9,
    // must be 0x200. Reordering the table alone would give buttons the wrong captions and
    // commands.
    EXPECT_EQ(rows[bit].bit, 1u << bit);
    EXPECT_EQ(kMessageBoxButtons[bit].Caption, rows[bit].caption);
    EXPECT_EQ(kMessageBoxButtons[bit].Command, rows[bit].command);
    EXPECT_EQ(kMessageBoxButtons[bit].ShortcutKey, rows[bit].shortcut);
  }
}

TEST_F(MessageBoxTest, CentredBoxOn640By480) {
  auto* box = new MessageBox("\r\x03Bonjour", mtConfirm, mbYes | mbNo, 0, 0);
  EXPECT_EQ(box->OriginX, 151);
  EXPECT_EQ(box->OriginY, 170);
  EXPECT_EQ(box->OriginX + box->Width, 487);
  EXPECT_EQ(box->OriginY + box->Height, 308);
  EXPECT_EQ(StrView(box->Title), "Confirmer");
  EXPECT_EQ(box->TitleColor, 12);
  const Parts parts = PartsOf(box);
  EXPECT_EQ(parts.CloseBoxes, 1);
  EXPECT_EQ(parts.Icon, nullptr);
  ASSERT_NE(parts.Text, nullptr);
  // The 336 pixel box leaves (336 - 8 - 24) / 8 = 38 columns of text.
  EXPECT_EQ(parts.Text->Columns, 38);
  EXPECT_EQ(parts.Text->Rows, 5);
  EXPECT_EQ(parts.Text->OriginX, 151 + 9 + 8);
  EXPECT_EQ(parts.Text->OriginY, 170 + 23 + 10);
  EXPECT_EQ(parts.Text->TextColor, 0);
  // Two buttons 16 apart, centred on the box, at H - 65.
  ASSERT_EQ(parts.Buttons.size(), 2u);
  EXPECT_EQ(Captions(parts), (std::vector<std::string>{"Oui", "Non"}));
  // Each button takes 80 pixels plus a gap of 16, so the second starts at 232 + 96 = 328. The
  // click tests below rely on these positions.
  const int expected_x[2] = {232, 328};
  for (int i = 0; i < 2; ++i) {
    Button* button = parts.Buttons[size_t(i)];
    EXPECT_EQ(button->OriginX, expected_x[i]);
    EXPECT_EQ(button->OriginY, 170 + 23 + 138 - 65);
    EXPECT_EQ(button->Width, 80);
    EXPECT_EQ(button->Height, 24);
    EXPECT_EQ(button->HelpContext, 0);
  }
  EXPECT_EQ(box->Current, parts.Buttons[0]);
  box->Done(true);
}

TEST_F(MessageBoxTest, IconMovesTheTextAndShortensItsLines) {
  auto* box = new MessageBox("Texte", mtWarning, mbOk, 37, 0);
  const Parts parts = PartsOf(box);
  ASSERT_NE(parts.Icon, nullptr);
  EXPECT_EQ(parts.Icon->OriginX, 151 + 9 + 8);
  // 170 + 23 + 69 - 46 = 216, the top edge that the drawing test looks at.
  EXPECT_EQ(parts.Icon->OriginY, 170 + 23 + 138 / 2 - 46);
  EXPECT_EQ(parts.Icon->Width, 32);
  EXPECT_NE(parts.Icon->Image, nullptr);
  ASSERT_NE(parts.Text, nullptr);
  // The text now starts 48 pixels in instead of 8, so (336 - 48 - 24) / 8 = 33 columns remain.
  EXPECT_EQ(parts.Text->Columns, 33);
  EXPECT_EQ(parts.Text->OriginX, 151 + 9 + 48);
  box->Done(true);
}

TEST_F(MessageBoxTest, FourButtonsWidenTheBoxAroundItsCentre) {
  auto* box = new MessageBox("", mtWarning, mbYes | mbNo | mbOk | mbCancel, 0, 0);
  EXPECT_EQ(box->OriginX, 127);
  // 384 wide as built; inserting the row with the frame's 9 pixels on its right
  // grows it by 2, leaving 9 pixels on either side of the row.
  EXPECT_EQ(box->Width, 386);
  const Parts parts = PartsOf(box);
  ASSERT_EQ(parts.Buttons.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(parts.Buttons[size_t(i)]->OriginX, 127 + 9 + 96 * i);
  // The columns follow from the width of 384 before the row of buttons stretched the box to 386.
  EXPECT_EQ(parts.Text->Columns, (384 - 8 - 24) / 8);
  box->Done(true);
}

TEST_F(MessageBoxTest, BoxWithoutRoomOnTheLeftGrowsToTheRight) {
  auto* box = new MessageBox(10, 10, 200, 150, "", mtError, 0x001F, 0, 0);
  EXPECT_EQ(box->OriginX, 10);
  // Five buttons at a pitch of 96, less the gap after the last, plus 9 pixels on either side: 480
  // - 16 + 18 = 482. The left edge stays at 10 and the whole growth goes to the right.
  EXPECT_EQ(box->Width, 96 * 5 - 16 + 18);
  box->Done(true);
}

// A nonzero help context flips the mbHelp bit instead of setting it: mbOk with context 9 gains
// "Aide", while mbOk | mbHelp with context 9 loses it.
TEST_F(MessageBoxTest, HelpContextTogglesTheHelpButton) {
  struct Case {
    uint16_t buttons, help_context;
    std::vector<std::string> captions;
  };
  const Case cases[] = {
      {mbOk, 0, {"OK"}},
      {mbOk, 9, {"OK", "Aide"}},
      {mbOk | mbHelp, 9, {"OK"}},
      {mbOk | mbHelp, 0, {"OK", "Aide"}},
      {mbNew | mbModify, 0, {"Nouveau", "Modifie"}},
      {0xFC01, 0, {"Oui"}},  // bits above 9 do not exist
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    auto* box = new MessageBox("", mtInformation, c.buttons, 0, c.help_context);
    const Parts parts = PartsOf(box);
    EXPECT_EQ(Captions(parts), c.captions);
    EXPECT_EQ(box->HelpContext, c.help_context);
    box->Done(true);
  }
}

TEST_F(MessageBoxTest, UnknownTitleKindKeepsTheTitleBar) {
  // Kind 9 lies beyond the six titles. The close box and the button row must still be where a
  // titled box has them.
  auto* box = new MessageBox("", 9, mbOk, 0, 0);
  EXPECT_EQ(PartsOf(box).CloseBoxes, 1);
  EXPECT_EQ(PartsOf(box).Buttons[0]->OriginY, 170 + 23 + 138 - 65);
  box->Done(true);
}

TEST_F(MessageBoxTest, AnswersThroughTheModalLoop) {
  struct Case {
    const char* name;
    uint16_t buttons;
    std::vector<uint16_t> keys;
    uint16_t answer;
  };
  // Hot letters are the ones after the tilde, so "A~bandon" answers to b. In the last case x is
  // ignored and o then presses "Oui", which shows that the box stayed open after x.
  const Case cases[] = {
      {"Enter on the first button", mbYes | mbNo, {kbEnter}, cmdYes},
      {"letter", mbYes | mbNo, {Plain('n')}, cmdNo},
      {"capital letter", mbYes | mbNo, {Plain('N')}, cmdNo},
      {"Alt and letter", mbYes | mbNo, {Alt('n')}, cmdNo},
      {"Tab then Enter", mbYes | mbNo, {kbTab, kbEnter}, cmdNo},
      {"Esc without a cancel button", mbYes | mbNo, {kbEsc}, cmdCancel},
      {"Enter on OK", mbOk, {kbEnter}, cmdOk},
      {"Enter answers the focused button", mbOk | mbCancel, {kbTab, kbEnter}, cmdCancel},
      {"Esc on the cancel button", mbOk | mbCancel, {kbEsc}, cmdCancel},
      {"hot letter inside the caption", mbAbort, {Plain('b')}, cmdAbort},
      {"Nouveau", mbNew | mbModify, {Plain('n')}, cmdNew},
      {"Modifie", mbNew | mbModify, {Plain('m')}, cmdModify},
      {"other letters do nothing", mbYes | mbNo, {Plain('x'), Plain('o')}, cmdYes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint16_t key : c.keys) Display().Key(key);
    EXPECT_EQ(ExecView(new MessageBox("Question", mtConfirm, c.buttons, 62, 0), nullptr), c.answer);
    // Fails if the box closed before taking all its queued keys, which a matching answer alone
    // would not reveal.
    EXPECT_TRUE(Display().ScriptDone());
    EXPECT_TRUE(app->HelpAsked.empty());
  }
}

TEST_F(MessageBoxTest, ClickOnAButtonAnswers) {
  // The middle of the second button, 80 by 24 at (328, 266).
  Display().Click(328 + 40, 266 + 12);
  EXPECT_EQ(ExecView(new MessageBox("", mtConfirm, mbYes | mbNo, 0, 0), nullptr), cmdNo);
}

TEST_F(MessageBoxTest, CloseBoxCancels) {
  Display().Click(151 + 8 + 6, 170 + 8 + 6);
  EXPECT_EQ(ExecView(new MessageBox("", mtConfirm, mbYes | mbNo, 0, 0), nullptr), cmdCancel);
}

TEST_F(MessageBoxTest, HelpLeavesTheBoxOpen) {
  // F1, then a click on "Aide", then "OK" by its letter.
  Display().Key(kbF1);
  // Context 77 adds "Aide" to the single mbOk, which puts it in the second button's place.
  Display().Click(328 + 40, 266 + 12);
  Display().Key(Plain('k'));
  EXPECT_EQ(ExecView(new MessageBox("\r\x03Attention", mtWarning, mbOk, 37, 77), nullptr), cmdOk);
  // Two entries, one for F1 and one for the click: both ask for the box's own context, and neither
  // ends the modal loop.
  EXPECT_EQ(app->HelpAsked, (std::vector<uint16_t>{77, 77}));
}

TEST_F(MessageBoxTest, DrawnWithIconTextAndButtons) {
  // Something to be restored beneath the box.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  SetFillStyle(SolidFill, 3);
  Bar(100, 100, 540, 380);
  bool looked = false;
  // Runs inside the modal loop, while the box is on screen; the Enter queued after it closes the
  // box. The looked flag proves that these checks ran at all.
  Display().Call([&] {
    looked = true;
    Snapshot("message_box");
    // Frame, title bar in the title bar colour, title in light red.
    EXPECT_EQ(Pixel(151, 170), 0);
    EXPECT_EQ(Pixel(320, 179), Settings.TitleBarColor);
    EXPECT_GT(CountColor(151 + 30, 178, 487 - 8, 188, 12), 20);
    // The icon is drawn at (168, 216).
    EXPECT_GT(CountColor(168, 216, 199, 247, 7), 0);
    // Fewer than all 1024 pixels, so a plain block of colour 7 would not pass for an icon.
    EXPECT_LT(CountColor(168, 216, 199, 247, 7), 32 * 32);
    // Text in black to the right of the icon.
    EXPECT_GT(CountColor(208, 203, 487 - 24, 253, 0), 50);
    // The strip above the icon and left of the text must hold no black, or the text would be
    // starting in the icon's column.
    EXPECT_EQ(CountColor(151 + 9 + 8, 203, 207, 215, 0), 0);
    // "Oui" and "Non" at y = 266, 80 x 24; the first one focused.
    for (int x : {232, 328}) {
      EXPECT_EQ(Pixel(x, 266), 0);
      EXPECT_EQ(Pixel(x + 80, 266 + 24), 0);
      EXPECT_EQ(Pixel(x + 1, 267), 15);
      EXPECT_EQ(Pixel(x + 79, 289), 8);
    }
    // Focus shows as a black ring one pixel outside the button; the same spot beside the second
    // button keeps the window colour.
    EXPECT_EQ(Pixel(231, 265), 0);
    EXPECT_EQ(Pixel(327, 265), Settings.WindowColor);
  });
  Display().Key(kbEnter);
  // The prefix needs its own literal: a hex escape takes in every hex digit after it, so \x03
  // directly before the E would be read as 0x3E.
  const std::string text = "\r\x03" + "Etes-vous sûr de vouloir quitter le labyrinthe ?"_cp;
  EXPECT_EQ(ExecView(new MessageBox(text, mtConfirm, mbYes | mbNo, 37, 0), nullptr), cmdYes);
  EXPECT_TRUE(looked);
  // The screen beneath is back.
  EXPECT_EQ(CountColor(100, 100, 540, 380, 3), 441 * 281);
}

}  // namespace

// The colours dialog: its layout, "~Test" on the whole screen, "~Ok" into the record.
#include "settings/colors_dialog.h"

#include <cstring>

#include "app/application.h"
#include "settings/dialog_fixture.h"
#include "settings/settings_commands.h"
#include "support/snapshot_folder.h"

namespace {

// Checks the colours dialog in two ways. The layout tests build it, turn its parts into text lines
// and release it with Done(true) without running it. The others queue keys and checks first, then
// call ExecView, which uses up that script, so the queue must be filled before the call. Two
// stores are compared throughout: the live Settings, where the spin boxes start and which the test
// button changes, and ConfigRecord.Colors, which changes on Ok only.
class ColorsDialogTest : public SettingsDialogTest {
 protected:
  // Skips the 30 bytes before the colours, which leaves ten: five values of two bytes, low byte
  // first.
  Bytes ColourBytes() const {
    const Bytes all = RecordBytes();
    return Bytes(all.begin() + 30, all.end());
  }
};

TEST_F(ColorsDialogTest, TheLayoutOfTheTable) {
  Settings.TitleBarColor = 4;
  Settings.FieldTextColor = 14;
  auto* dialog = new ColorsDialog(0);
  EXPECT_EQ(FromCp437(StrView(dialog->Title)), "Définition des couleurs");
  EXPECT_EQ(dialog->TitleColor, 11);
  EXPECT_EQ(dialog->OriginX, (639 - 382) / 2);
  EXPECT_EQ(dialog->OriginY, (479 - 242) / 2);
  const std::vector<std::string> expected = {
      "Text 10,10 25x1 c1 Couleurs des fenêtres :",
      "Label 10,33 Barre de titre : -> 190,25",
      "ColorSpin 190,25 4 0..15 /8/1",
      "Label 10,63 Fond de fenêtre: -> 190,55",
      "ColorSpin 190,55 7 0..15 /8/1",
      "Label 10,93 Sélection de fenêtre: -> 190,85",
      "ColorSpin 190,85 0 0..15 /8/1",
      "EtchedBox 5,5 260x113",
      "Text 10,136 25x1 c1 Couleurs des champs :",
      "Label 10,151 Fond du Champ: -> 190,143",
      "ColorSpin 190,143 7 0..15 /8/1",
      "Label 10,181 Texte du champ: -> 190,173",
      "ColorSpin 190,173 14 0..15 /8/1",
      "EtchedBox 5,123 260x80",
      "Button 275,87 80x24 Test 92",
      "Button 275,132 80x24 Ok 10",
      "Button 275,177 80x24 Annule 11",
  };
  EXPECT_EQ(Describe(dialog), expected);
  EXPECT_EQ(dialog->DataSize(), 10);
  dialog->Done(true);
}

TEST_F(ColorsDialogTest, AHelpContextAddsAideAndBecomesTheDialogs) {
  auto* dialog = new ColorsDialog(11);
  EXPECT_EQ(dialog->HelpContext, 11);
  const std::vector<std::string> lines = Describe(dialog);
  // Entry 14 is the test button when there is no help context. The help button comes in before it,
  // 45 pixels higher (42 against 87).
  EXPECT_EQ(lines[14], "Button 275,42 80x24 Aide 5");
  dialog->Done(true);
}

TEST_F(ColorsDialogTest, OkWritesTheFiveColoursIntoTheRecordInTheirOrder) {
  // Title bar 1 -> 9 (PgUp), window 7 -> 8, selection 0 -> 15 (End), field 7 -> 6, text 0 -> 1.
  Display().Keys({kbPgUp, kbTab, kbUp, kbTab, kbEnd, kbTab, kbDown, kbTab, kbUp, kbEnter});
  EXPECT_EQ(ExecView(new ColorsDialog(0), &ConfigRecord.Colors), cmdOk);
  EXPECT_EQ(ColourBytes(), (Bytes{9, 0, 8, 0, 15, 0, 6, 0, 1, 0}));
  EXPECT_EQ(Settings.TitleBarColor, 9);
  EXPECT_EQ(Settings.WindowColor, 8);
  EXPECT_EQ(Settings.SelectionColor, 15);
  EXPECT_EQ(Settings.FieldColor, 6);
  EXPECT_EQ(Settings.FieldTextColor, 1);
}

TEST_F(ColorsDialogTest, TestRepaintsEverythingAndCancelKeepsTheRecord) {
  const Bytes before = ColourBytes();
  Display().Keys({kbTab, kbUp, kbUp});  // window colour 7 -> 9
  // The dialog's left edge is at 128, so x = 20 lies outside it. Still 7 here: turning the spin
  // box changes nothing on the screen until the test button is pressed.
  OnTop<ColorsDialog>([this](ColorsDialog*) { EXPECT_EQ(Pixel(20, 300), 7); });
  Display().Key(Plain('t'));
  OnTop<ColorsDialog>([this](ColorsDialog* dialog) {
    EXPECT_EQ(Settings.WindowColor, 9);
    EXPECT_EQ(Pixel(20, 300), 9) << "the application";
    EXPECT_EQ(Pixel(dialog->OriginX + 30, dialog->OriginY + 250), 9) << "the dialog itself";
    EXPECT_EQ(ModalStack->Executed, dialog) << "still open";
    Headless()->SaveSnapshot(SnapshotPath("colors_dialog_test.png"));
  });
  Display().Key(kbEsc);
  EXPECT_EQ(ExecView(new ColorsDialog(0), &ConfigRecord.Colors), cmdCancel);
  EXPECT_EQ(Settings.WindowColor, 9) << "the system dialog puts it back, not this one";
  EXPECT_EQ(ColourBytes(), before);
}

TEST_F(ColorsDialogTest, TheSpinBoxesStartAtTheLiveColoursNotAtTheRecord) {
  // The two stores differ on purpose: Enter alone must write the live 2 over the record's 12.
  Settings.WindowColor = 2;
  ConfigRecord.Colors.Window = 12;
  Display().Key(kbEnter);
  EXPECT_EQ(ExecView(new ColorsDialog(0), &ConfigRecord.Colors), cmdOk);
  EXPECT_EQ(ConfigRecord.Colors.Window, 2);
}

}  // namespace

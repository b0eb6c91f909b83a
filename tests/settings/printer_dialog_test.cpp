// The printer dialog: layout, loading from the record and writing back.
#include "settings/printer_dialog.h"

#include <cstring>

#include "app/application.h"
#include "controls/message_box.h"
#include "settings/dialog_fixture.h"
#include "support/snapshot_folder.h"

namespace {

// The line's text carries its length in byte 0 and its characters from byte 1, so the string is
// built from that count and needs no closing zero: 3, P, R, N gives "PRN".
std::string Shown(const ComboBox* combo) {
  return std::string(reinterpret_cast<const char*>(combo->Line->Text + 1), combo->Line->Text[0]);
}

// Tests that run the dialog queue their keys and looks first and call ExecView last, since it
// returns only when the dialog has ended. The queue plays in order, so an OnTop or a Call sees the
// dialog as the keys before it left it.
class PrinterDialogTest : public SettingsDialogTest {
 protected:
  // The printer's twelve bytes of the record, 18 to 29: the type in two, the port in five (length
  // and four letters), then lines, characters, left margin, top margin and tabulation in one each.
  Bytes PrinterBytes() const {
    const Bytes all = RecordBytes();
    return Bytes(all.begin() + 18, all.begin() + 30);
  }
  // Writes the length, then the letters, without a closing zero. The field has five bytes, so a
  // port name may have four letters at most.
  void SetPort(const char* port) {
    ConfigRecord.Port[0] = uint8_t(std::strlen(port));
    std::memcpy(ConfigRecord.Port + 1, port, std::strlen(port));
  }
};

TEST_F(PrinterDialogTest, TheLayoutOfTheTable) {
  auto* dialog = new PrinterDialog(0);
  EXPECT_EQ(FromCp437(StrView(dialog->Title)), "Définition des paramètres de l'imprimante");
  EXPECT_EQ(dialog->TitleColor, 11);
  // Centred with whole division: 209 / 2 puts the left edge at 104, and 219 / 2 below puts the top
  // at 109.
  EXPECT_EQ(dialog->OriginX, (639 - 430) / 2);
  EXPECT_EQ(dialog->OriginY, (479 - 260) / 2);
  // One string for each view, in the order the dialog holds them. A ByteLine gives its place,
  // width, allowed range and value, so "1..70 5" is a left margin of 5 that may go from 1 to 70.
  const std::vector<std::string> expected = {
      "Label 2,10 Type : -> 58,5",
      "View 58,5",
      "Label 184,10 Sortie : -> 256,5",
      "View 256,5",
      "EtchedBox 5,38 315x70",
      "Label 10,55 Marge de Gauche : -> 192,48",
      "ByteLine 192,48 32 1..70 5",
      "Text 232,55 10x1 c0 caractères",
      "Label 10,83 Marge du Haut : -> 192,78",
      "ByteLine 192,78 32 1..66 2",
      "Text 232,85 6x1 c0 lignes",
      "EtchedBox 5,118 315x100",
      "Label 10,135 Lignes par page : -> 192,128",
      "ByteLine 192,128 32 1..72 55",
      "Label 10,165 Caractères par ligne : -> 192,158",
      "ByteLine 192,158 32 1..132 70",
      "Label 10,195 Tabulation : -> 192,188",
      "ByteLine 192,188 32 1..20 8",
      "Text 232,195 10x1 c0 caractères",
      "Button 325,145 80x24 Ok 10",
      "Button 325,190 80x24 Annule 11",
  };
  EXPECT_EQ(Describe(dialog), expected);
  // Eight pixels a character and 16 more: 96 for the ten letters of "PostScript", and 48 below for
  // the four of a port.
  EXPECT_EQ(dialog->Type->Line->Width, 8 * 10 + 16);
  EXPECT_EQ(dialog->Type->Line->MaxLength, 10);
  EXPECT_EQ(dialog->Port->Line->Width, 8 * 4 + 16);
  EXPECT_EQ(dialog->Port->Line->MaxLength, 4);
  EXPECT_EQ(dialog->Type->Count(), 6);
  EXPECT_EQ(dialog->Port->Count(), 9);
  EXPECT_EQ(Shown(dialog->Type), "Ascii");
  EXPECT_EQ(Shown(dialog->Port), "PRN");
  dialog->Done(true);
}

TEST_F(PrinterDialogTest, AHelpContextAddsAide) {
  auto* dialog = new PrinterDialog(7);
  EXPECT_EQ(dialog->HelpContext, 7);
  const std::vector<std::string> lines = Describe(dialog);
  // Aide comes just before Ok and Annule, hence third from the end.
  EXPECT_EQ(lines[lines.size() - 3], "Button 325,100 80x24 Aide 5");
  dialog->Done(true);
}

TEST_F(PrinterDialogTest, OpensOnTheRecordAndOkWritesTheSameBytesBack) {
  // The last type, and several numbers at the limits of their ranges (132, 66 and 20 at the top, 1
  // at the bottom), so Ok must accept the limits themselves.
  ConfigRecord.PrinterType = 5;
  SetPort("LPT2");
  ConfigRecord.LinesPerPage = 60;
  ConfigRecord.CharsPerLine = 132;
  ConfigRecord.LeftMargin = 1;
  ConfigRecord.TopMargin = 66;
  ConfigRecord.TabWidth = 20;
  const Bytes before = PrinterBytes();
  OnTop<PrinterDialog>([](PrinterDialog* dialog) {
    EXPECT_EQ(Shown(dialog->Type), "PostScript");
    EXPECT_EQ(Shown(dialog->Port), "LPT2");
    Headless()->SaveSnapshot(SnapshotPath("printer_dialog.png"));
  });
  Display().Key(kbEnter);
  EXPECT_EQ(ExecView(new PrinterDialog(0), nullptr), cmdOk);
  EXPECT_EQ(PrinterBytes(), before);
  EXPECT_EQ(PrinterSettings.Description, &kPrinterDescriptions[5]) << "the type is live at once";
  EXPECT_STREQ(PrinterSettings.Port, "PRN") << "the port waits for the next save";
}

TEST_F(PrinterDialogTest, APortNotInTheListShowsPrn) {
  // The list ends at LPT4 and COM4, so this name matches no entry and the first one shows instead.
  SetPort("LPT9");
  auto* dialog = new PrinterDialog(0);
  EXPECT_EQ(Shown(dialog->Port), "PRN");
  dialog->Done(true);
}

TEST_F(PrinterDialogTest, ChoicesGoIntoTheRecord) {
  // Type: open the list, two down, choose (HP); port: Alt+S, open, five down (COM1).
  Display().Keys({kbDown, kbDown, kbDown, kbEnter, Alt('S'), kbDown});
  // The list was opened by the last Down above; these five go from PRN past LPT1 to LPT4 and stop
  // on COM1.
  Display().Keys({kbDown, kbDown, kbDown, kbDown, kbDown, kbEnter});
  // Tabulation: Alt+B, replace 8 by 4.
  Display().Keys({Alt('B'), kbBackspace, Plain('4')});
  // Looks at both choices before Alt+O, while the dialog is still up.
  OnTop<PrinterDialog>([](PrinterDialog* dialog) {
    EXPECT_EQ(Shown(dialog->Type), "HP");
    EXPECT_EQ(Shown(dialog->Port), "COM1");
  });
  Display().Key(Alt('O'));
  EXPECT_EQ(ExecView(new PrinterDialog(0), nullptr), cmdOk);
  // The type is stored as its place in the list: Ascii 0, Epson 1, HP 2.
  EXPECT_EQ(ConfigRecord.PrinterType, 2);
  EXPECT_EQ(Bytes(ConfigRecord.Port, ConfigRecord.Port + 5), (Bytes{4, 'C', 'O', 'M', '1'}));
  EXPECT_EQ(ConfigRecord.TabWidth, 4);
  EXPECT_EQ(PrinterSettings.Description, &kPrinterDescriptions[2]);
}

TEST_F(PrinterDialogTest, CancelLeavesTheRecord) {
  const Bytes before = PrinterBytes();
  // Both the type and the tabulation are changed before Esc, so the comparison below would show a
  // choice that reached the record without Ok.
  Display().Keys({kbDown, kbDown, kbEnter, Alt('B'), kbBackspace, Plain('3'), kbEsc});
  EXPECT_EQ(ExecView(new PrinterDialog(0), nullptr), cmdCancel);
  EXPECT_EQ(PrinterBytes(), before);
}

TEST_F(PrinterDialogTest, AMarginOfZeroKeepsTheDialogOpenAndTheRecordAsItWas) {
  const Bytes before = PrinterBytes();
  // Left margin 0, then Ok: refused; Annule.
  Display().Keys({Alt('G'), kbBackspace, Plain('0'), Alt('O')});
  // The body is empty because what counts is that the printer dialog is still on top after Ok,
  // with no message box over it.
  OnTop<PrinterDialog>([](PrinterDialog*) {});
  // Compared while the dialog is still open, so the refused Ok is judged apart from the Annule
  // that follows.
  Display().Call([this, before] { EXPECT_EQ(PrinterBytes(), before) << "nothing stored by the refused Ok"; });
  Display().Key(Alt('A'));
  EXPECT_EQ(ExecView(new PrinterDialog(0), nullptr), cmdCancel);
  EXPECT_EQ(PrinterBytes(), before);
}

TEST_F(PrinterDialogTest, AMarginOf71GivesTheRangeMessage) {
  // No Ok is needed here: 7 is within 1..70, and the 1 that makes it 71 brings the message. The 0
  // of the test above is too low, yet it is refused only at Ok.
  Display().Keys({Alt('G'), kbBackspace, Plain('7'), Plain('1')});
  OnTop<MessageBox>([](MessageBox* box) { EXPECT_EQ(StrView(box->Title), "Attention!"); });
  // Enter closes the message, then Esc the dialog under it.
  Display().Keys({kbEnter, kbEsc});
  EXPECT_EQ(ExecView(new PrinterDialog(0), nullptr), cmdCancel);
}

}  // namespace

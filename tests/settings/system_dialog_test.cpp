// The system settings dialog: its layout, the tests it runs on the live settings,
// "Enre~gistre" and "~Annule", and the dialogs it reaches.
#include "settings/system_dialog.h"

#include <cstring>

#include "app/application.h"
#include "controls/message_box.h"
#include "platform/display.h"
#include "platform/pc/mouse_driver.h"
#include "settings/colors_dialog.h"
#include "settings/dialog_fixture.h"
#include "settings/memory_report.h"
#include "settings/printer_dialog.h"
#include "settings/settings_commands.h"
#include "settings/settings_unit.h"
#include "support/snapshot_folder.h"
#include "views/mouse.h"

namespace {

// Each test queues its keys, clicks and checks first and calls Run last, because Run returns only
// when the dialog has closed; the queued steps are played in order while it is open. Expectations
// after Run therefore see the state the closed dialog left behind.
class SystemDialogTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitSettingsUnit();  // no file in the fresh directory: the defaults
    draws_ = app->Draws;
  }
  // Counts from draws_, which SetUp takes after the defaults are in place; a test may move it
  // forward to count one phase by itself.
  int Repaints() const { return app->Draws - draws_; }
  // The centre of the button with this command in a dialog as make builds it (the
  // modal one lies in the same place).
  static std::pair<int, int> ButtonSpot(const std::function<Window*()>& make, uint16_t command) {
    // Builds a throwaway dialog just to measure it, and deletes it with Done(true) before the
    // click is queued. The origins are used as screen coordinates as they are. If no button has
    // the command, the spot stays -1,-1 and the expectation below reports it.
    Window* dialog = make();
    std::pair<int, int> spot{-1, -1};
    for (View* view = dialog->First; view != nullptr; view = view->Next)
      if (auto* button = dynamic_cast<Button*>(view); button != nullptr && button->Command == command)
        spot = {button->OriginX + button->Width / 2, button->OriginY + button->Height / 2};
    dialog->Done(true);
    EXPECT_NE(spot.first, -1) << "no button for command " << command;
    return spot;
  }
  // Clicks that button once the program has settled.
  void Press(const std::function<Window*()>& make, uint16_t command, int button = 0) {
    const auto [x, y] = ButtonSpot(make, command);
    Display().Wait(300);
    Display().MouseMove(x, y);
    Display().MouseDown(button);
    Display().MouseUp(button);
  }
  // A button of the system dialog as the game runs it.
  void Press(uint16_t command, int button = 0) {
    // Keep these arguments equal to those in Run. The flags and the help context decide which
    // buttons the bottom row holds and so where each one lies: "Annule" is at x 343 with these,
    // but at 248 with no flags and no help context.
    Press([] { return new SystemDialog(sfColorsButton, 9, 10, 0, 11); }, command, button);
  }
  void PressInColors(uint16_t command) {
    Press([] { return new ColorsDialog(11); }, command);
  }
  void Run() { RunSystemSettings(sfColorsButton, 9, 10, 0, 11); }
  int draws_ = 0;
};

TEST_F(SystemDialogTest, TheLayoutWithTheGamesArguments) {
  // Seconds in Settings, minutes in the dialog: 300 / 60 gives the 5 in the spin box at 336,30.
  Settings.SaverDelay = 300;
  Settings.MouseCursor = 1;
  auto* dialog = new SystemDialog(sfColorsButton, 9, 10, 0, 11);
  EXPECT_EQ(FromCp437(StrView(dialog->Title)), "Paramètres de contrôle du système");
  EXPECT_EQ(dialog->TitleColor, 11);
  EXPECT_EQ(dialog->HelpContext, 9);
  // Centred with integer division: (639 - 505) / 2 = 67 across and (479 - 296) / 2 = 91 down.
  EXPECT_EQ(dialog->OriginX, (639 - 505) / 2);
  EXPECT_EQ(dialog->OriginY, (479 - 296) / 2);
  // Positions are relative to the dialog, and a label's arrow gives the place of the control it
  // belongs to. A spin box shows its value, its range, its PgUp step and its arrow step: "/100/10"
  // on the speed is why two PgUp take 100 to 300 in the saver test. The order matters too, since
  // the whole list is compared.
  const std::vector<std::string> expected = {
      "EtchedBox 5,5 235x119",
      "Text 13,15 30x1 c1 Utilisation de la mémoire :",
      "Label 31,32 Extension mémoire EMS -> 10,29",
      "CheckBox 10,29 1",
      "Label 31,53 Mémoire étendue XMS -> 10,50",
      "CheckBox 10,50 1",
      "Label 31,73 Mémoire virtuelle -> 10,70",
      "CheckBox 10,70 1",
      "Button 14,92 215x24 Ressources mémoires 97",
      "EtchedBox 245,5 235x119",
      "Text 253,15 25x1 c1 Economiseur d'écran :",
      "Label 250,37 Délai : -> 336,30",
      "SpinBox 336,30 5 1..99 /10/1",
      "Text 412,38 8x1 c0 minutes",
      "Label 250,67 Rapidité : -> 336,60",
      "SpinBox 336,60 100 0..500 /100/10",
      "Text 412,68 2x1 c0 ms",
      "Label 250,97 Couleur : -> 336,90",
      "ColorSpin 336,90 9 0..15 /8/1",
      "Button 412,90 60x24 Test 96",
      "EtchedBox 5,129 235x95",
      "Text 13,139 25x1 c1 Fenêtres :",
      "Label 31,152 Relief intérieur -> 10,149",
      "CheckBox 10,149 0",
      "Label 31,172 Relief Extérieur -> 10,169",
      "CheckBox 10,169 1",
      "Label 10,197 Bordure : -> 96,189",
      "SpinBox 96,189 2 0..5 /1/1",
      "Button 170,189 60x24 Test 94",
      "EtchedBox 245,129 235x95",
      "Text 253,137 10x1 c1 Souris :",
      "Label 250,156 Répétition : -> 350,149",
      "SpinBox 350,149 150 0..500 /100/10",
      "Text 426,157 2x1 c0 ms",
      "Label 271,180 Inversion des boutons -> 250,177",
      "CheckBox 250,177 0",
      "Label 250,202 Curseur : -> 328,194",
      "View 328,194",
      "Button 410,194 60x24 Test 93",
      "Button 53,232 80x24 Aide 5",
      "Button 143,232 90x24 Couleurs 95",
      "Button 243,232 90x24 Enregistre 10",
      "Button 343,232 90x24 Annule 11",
  };
  EXPECT_EQ(Describe(dialog), expected);
  EXPECT_EQ(dialog->Cursor->GetIndex(), 1);
  EXPECT_EQ(dialog->Cursor->Count(), 3);
  EXPECT_EQ(dialog->Cursor->Line->Width, 8 * 6 + 16);
  // The keyboard starts on the EMS box, so the tests below first send the letter of the control
  // they want, such as Plain('b') for the border.
  EXPECT_EQ(dialog->Current, dialog->UseEms);
  dialog->Done(true);
}

// The row stays centred on x 243 with 10 pixels between buttons. One more 90 pixel button moves
// the left edge by (90 + 10) / 2 = 50, from 148 to 98; the 80 pixel help button moves it by 45 and
// a fourth wide one by 50 again, which ends at 3.
TEST_F(SystemDialogTest, TheBottomRowForEachChoiceOfButtons) {
  struct Case {
    // A help context of 0 means no "Aide" button.
    uint16_t flags, help;
    std::vector<std::string> row;
  } cases[] = {
      {0, 0, {"Button 148,232 90x24 Enregistre 10", "Button 248,232 90x24 Annule 11"}},
      {sfPrinterButton, 0,
       {"Button 98,232 90x24 Imprimante 98", "Button 198,232 90x24 Enregistre 10", "Button 298,232 90x24 Annule 11"}},
      {sfPrinterButton | sfColorsButton, 4,
       {"Button 3,232 80x24 Aide 5", "Button 93,232 90x24 Imprimante 98", "Button 193,232 90x24 Couleurs 95",
        "Button 293,232 90x24 Enregistre 10", "Button 393,232 90x24 Annule 11"}},
  };
  for (const Case& c : cases) {
    auto* dialog = new SystemDialog(c.flags, c.help, 0, 0, 0);
    const std::vector<std::string> lines = Describe(dialog);
    // The row comes last in the dialog, so only as many lines as the expected row has are
    // compared, counted from the end.
    EXPECT_EQ(std::vector<std::string>(lines.end() - std::ptrdiff_t(c.row.size()), lines.end()), c.row);
    EXPECT_EQ(dialog->HelpContext, c.help);
    dialog->Done(true);
  }
}

// Only ConfigRecord is changed here, while Settings keeps its defaults, so a box filled from
// Settings would fail. UseEms is left alone and shows the default, ticked.
TEST_F(SystemDialogTest, TheCheckBoxesComeFromTheRecord) {
  ConfigRecord.UseXms = 0;
  ConfigRecord.ReliefInside = 1;
  ConfigRecord.MouseSwapButtons = 1;
  auto* dialog = new SystemDialog(0, 0, 0, 0, 0);
  EXPECT_EQ(dialog->UseXms->Ticked, 0);
  EXPECT_EQ(dialog->ReliefInside->Ticked, 1);
  EXPECT_EQ(dialog->SwapButtons->Ticked, 1);
  EXPECT_EQ(dialog->UseEms->Ticked, 1);
  dialog->Done(true);
}

TEST_F(SystemDialogTest, OpenAndCancelChangesNothingAndRepaintsNothing) {
  // Both copies are taken before the dialog runs, so a change that opening it makes would show as
  // well as one made by closing it.
  const Bytes record = RecordBytes();
  const SettingsRecord settings = Settings;
  // Queued ahead of the click on "Annule", so the picture is taken while the dialog is still open.
  OnTop<SystemDialog>([](SystemDialog*) { Headless()->SaveSnapshot(SnapshotPath("system_dialog.png")); });
  Press(cmdCancel);
  Run();
  EXPECT_EQ(ModalStack, nullptr);
  EXPECT_FALSE(RedrawNeeded);
  EXPECT_EQ(Repaints(), 0);
  EXPECT_EQ(RecordBytes(), record);
  EXPECT_EQ(std::memcmp(&Settings, &settings, sizeof settings), 0);
  EXPECT_FALSE(std::filesystem::exists(program.ConfigFile()));
}

TEST_F(SystemDialogTest, EscCancelsToo) {
  // Press waits by itself; a test that begins with a key has to queue the wait.
  Display().Wait(300);
  Display().Key(kbEsc);
  Run();
  EXPECT_EQ(ModalStack, nullptr);
  EXPECT_FALSE(std::filesystem::exists(program.ConfigFile()));
}

TEST_F(SystemDialogTest, AWindowTestThenCancelPutsTheBorderBackAndRepaintsOnceAfterClosing) {
  Display().Wait(300);
  Display().Keys({Plain('b'), kbUp, kbUp});  // the border spin box: 2 -> 4
  Press(cmWindowTest);
  OnTop<SystemDialog>([this](SystemDialog* dialog) {
    EXPECT_EQ(Settings.BorderWidth, 4);
    EXPECT_EQ(Repaints(), 1) << "the test repaints at once";
    // The dialog's own active mark is four pixels thick now.
    EXPECT_EQ(Pixel(dialog->OriginX + 5, dialog->OriginY + 100), Settings.SelectionColor);
    // Moves the baseline past the repaint of the test button. Without this the count after Run
    // would be 2, and the single repaint caused by Cancel could not be told apart.
    draws_ = app->Draws;
  });
  Press(cmdCancel);
  Run();
  EXPECT_EQ(Settings.BorderWidth, 2);
  // A cancelled dialog leaves this flag clear when nothing was tried; here the border went from 4
  // back to 2, so the windows had to be drawn again.
  EXPECT_TRUE(RedrawNeeded);
  EXPECT_EQ(Repaints(), 1) << "once, after the dialog closed";
  // The record has to end with the old value as well, or a later save would write the 4 that was
  // only tried.
  EXPECT_EQ(ConfigRecord.BorderWidth, 2);
  // The application's own active mark is two pixels thick again (at 3 and 4; a
  // thickness of 4 would reach 7, where the inner relief's edge is).
  EXPECT_EQ(Pixel(3, 240), Settings.SelectionColor);
  EXPECT_EQ(Pixel(4, 240), Settings.SelectionColor);
  EXPECT_NE(Pixel(7, 240), Settings.SelectionColor);
}

// The window test applies the border and both reliefs together. The reliefs start as 0 inside and
// 1 outside and are both flipped, so a restore that mixed them up or missed one would show; the
// untouched border must come through as 2.
TEST_F(SystemDialogTest, AWindowTestOfBothReliefsThenCancelPutsThemBack) {
  Display().Wait(300);
  Display().Keys({Plain('n'), kbSpace, kbTab, kbSpace});  // inner relief on, the next one (outer) off
  Press(cmWindowTest);
  OnTop<SystemDialog>([](SystemDialog*) {
    EXPECT_EQ(Settings.ReliefInside, 1);
    EXPECT_EQ(Settings.ReliefOutside, 0);
  });
  Press(cmdCancel);
  Run();
  EXPECT_EQ(Settings.ReliefInside, 0);
  EXPECT_EQ(Settings.ReliefOutside, 1);
  EXPECT_EQ(Settings.BorderWidth, 2);
  EXPECT_TRUE(RedrawNeeded);
  EXPECT_EQ(ConfigRecord.ReliefInside, 0);
  EXPECT_EQ(ConfigRecord.ReliefOutside, 1);
}

TEST_F(SystemDialogTest, AMouseTestWithMainThenCancelRestoresThePointer) {
  Display().Wait(300);
  // The cursor combo box: open it, two down, choose "Main".
  Display().Keys({Plain('s'), kbDown, kbDown, kbDown, kbEnter});
  Display().Keys({Plain('v'), kbSpace});  // swapped buttons
  Display().Keys({Plain('p'), kbPgUp});   // repeat 150 -> 250
  Press(cmMouseTest);
  OnTop<SystemDialog>([](SystemDialog*) {
    EXPECT_EQ(CurrentCursor, 2);
    // The tried pointer shows in CurrentCursor alone, while the swap and the repeat go into
    // Settings at once. After Cancel all three must be back: pointer 0, no swap, repeat 150.
    EXPECT_EQ(Settings.MouseCursor, 0) << "the setting itself stays";
    EXPECT_EQ(Settings.MouseSwapButtons, 1);
    EXPECT_EQ(Settings.MouseRepeat, 250);
    EXPECT_EQ(InputRepeatDelay(), 250) << "a held gamepad direction walks at it";
  });
  // With the buttons swapped, the right button presses "~Annule".
  Press(cmdCancel, 1);
  Run();
  EXPECT_EQ(ModalStack, nullptr);
  EXPECT_EQ(CurrentCursor, 0);
  EXPECT_EQ(Settings.MouseSwapButtons, 0);
  EXPECT_EQ(Settings.MouseRepeat, 150);
  EXPECT_EQ(ConfigRecord.MouseRepeat, 150);
  // The repeat delay of the input side has to follow the setting back, or held directions would go
  // on at 250.
  EXPECT_EQ(InputRepeatDelay(), 150);
  // Mouse settings change nothing that a window draws, so neither the test nor Cancel may cost a
  // repaint.
  EXPECT_EQ(Repaints(), 0);
}

TEST_F(SystemDialogTest, ASaverTestLeavesSpeedAndColourAsTheyWere) {
  Display().Wait(300);
  Display().Keys({Plain('d'), kbPgUp, kbPgUp});  // speed 100 -> 300
  Press(cmSaverTest);
  // Gives the saver time to start and black out the screen before the check.
  Display().Wait(2000);
  Display().Call([this] {
    EXPECT_EQ(Settings.SaverSpeed, 300) << "while it runs";
    // The screen has 640 * 480 = 307200 pixels, so at most 7199 may have another colour, which
    // leaves room for what the saver draws.
    EXPECT_EQ(CountColor(0, 0, 639, 479, 0) > 300000, true) << "the screen is black";
  });
  Display().MouseMove(300, 300);  // stops it (a key would reach the focused Test button and start it again)
  OnTop<SystemDialog>([this](SystemDialog*) {
    // Checked before Cancel is pressed: the speed of 300 lasts only as long as the saver runs and
    // is back at 100 once the dialog is on top again.
    EXPECT_EQ(Settings.SaverSpeed, 100);
    EXPECT_EQ(Settings.SaverColor, 9);
    // The windows must be drawn again over the black screen, but how many times is left open.
    EXPECT_GE(Repaints(), 1);
  });
  Press(cmdCancel);
  Run();
  EXPECT_EQ(Settings.SaverSpeed, 100);
}

TEST_F(SystemDialogTest, SaveWithADelayOfOneWritesTheFileAndSetsSixtySeconds) {
  Display().Wait(300);
  Display().Keys({Plain('l'), kbHome});  // delay 3 -> 1
  Press(cmdOk);
  Run();
  const Bytes file = ReadBytes(program.ConfigFile());
  // Stops the test on a file of another size, because the lines below index into it.
  ASSERT_EQ(file.size(), 40u);
  EXPECT_EQ(file[3], 1);
  EXPECT_EQ(file[4], 0);
  // The file keeps minutes and Settings seconds, so 1 becomes 60.
  EXPECT_EQ(Settings.SaverDelay, 60);
  EXPECT_EQ(file, RecordBytes());
  // The delay appears in no window, so saving it asks for no redraw.
  EXPECT_FALSE(RedrawNeeded);
  EXPECT_EQ(Repaints(), 0);
}

TEST_F(SystemDialogTest, SaveTakesEveryControl) {
  Display().Wait(300);
  Display().Keys({Plain('e'), kbSpace, Plain('o'), kbSpace});  // no EMS, no virtual memory
  Display().Keys({Plain('n'), kbSpace, Plain('b'), kbDown});   // inner relief, border 1
  Display().Keys({Plain('p'), kbPgUp, Plain('u'), kbUp});      // repeat 250, saver colour 10
  // The first Down opens the list and the second moves from entry 0 to entry 1; the mouse test
  // sends a third to reach "Main", entry 2.
  Display().Keys({Plain('s'), kbDown, kbDown, kbEnter});       // "Stylo"
  Press(cmdOk);
  Run();
  const Bytes file = ReadBytes(program.ConfigFile());
  ASSERT_EQ(file.size(), 40u);
  // Bytes 0 to 2 are the memory boxes in screen order: EMS cleared, XMS left ticked, virtual
  // memory cleared.
  EXPECT_EQ(file[0], 0);
  EXPECT_EQ(file[1], 1);
  EXPECT_EQ(file[2], 0);
  EXPECT_EQ(file[7], 10);
  // A 16-bit value with its low byte first.
  EXPECT_EQ(file[9] | file[10] << 8, 250);
  EXPECT_EQ(file[12], 1);
  EXPECT_EQ(file[14], 1);
  EXPECT_EQ(file[16], 1);
  EXPECT_EQ(StorageUse.UseEms, 0);
  EXPECT_EQ(StorageUse.UseVirtualMemory, 0);
  EXPECT_EQ(Settings.ReliefInside, 1);
  EXPECT_EQ(Settings.BorderWidth, 1);
  EXPECT_EQ(Settings.MouseRepeat, 250);
  EXPECT_EQ(Settings.MouseCursor, 1);
  // Unlike the mouse test, a save changes both the setting and the pointer in use.
  EXPECT_EQ(CurrentCursor, 1);
  // Border and relief did change, so this save repaints once, where the save of the delay above
  // repaints nothing.
  EXPECT_TRUE(RedrawNeeded);
  EXPECT_EQ(Repaints(), 1);
}

TEST_F(SystemDialogTest, ColoursTestRepaintsEveryWindowAndCancelBringsThemBack) {
  // Opens the colours dialog on top of the system dialog. The steps queued next go to it until it
  // is closed.
  Press(cmColors);
  Display().Wait(300);
  Display().Keys({kbTab, kbUp, kbUp});  // window colour 7 -> 9
  PressInColors(cmColorTest);
  OnTop<ColorsDialog>([this](ColorsDialog*) {
    // x 20 lies left of the system dialog, which begins at 67, so this is the application's own
    // background.
    EXPECT_EQ(Pixel(20, 300), 9) << "the application";
    // The top entry of the stack is the colours dialog; the one under it must be the system
    // dialog, whose place is needed for the next pixel.
    auto* system = dynamic_cast<SystemDialog*>(ModalStack->Previous->Executed);
    ASSERT_NE(system, nullptr);
    // Row 285 is below the buttons, which end at 232 + 24 = 256, and above the lower edge at 296,
    // so plain background is read.
    EXPECT_EQ(Pixel(system->OriginX + 30, system->OriginY + 285), 9) << "the system dialog";
    Headless()->SaveSnapshot(SnapshotPath("system_colors_test.png"));
  });
  PressInColors(cmdCancel);
  OnTop<SystemDialog>([this](SystemDialog* system) {
    // The colour is already back when the colours dialog closes, before the system dialog itself
    // is cancelled.
    EXPECT_EQ(Settings.WindowColor, 7);
    EXPECT_EQ(Pixel(20, 300), 7);
    EXPECT_EQ(Pixel(system->OriginX + 30, system->OriginY + 285), 7);
  });
  Press(cmdCancel);
  Run();
  EXPECT_EQ(Settings.WindowColor, 7);
  EXPECT_EQ(ConfigRecord.Colors.Window, 7);
}

TEST_F(SystemDialogTest, ColoursKeptWithOkAreTakenBackByCancelButStayInTheRecord) {
  Press(cmColors);
  Display().Wait(300);
  Display().Keys({kbTab, kbUp, kbEnter});  // window colour 8, Ok
  OnTop<SystemDialog>([this](SystemDialog* system) {
    EXPECT_EQ(Settings.WindowColor, 8);
    // Ok in the colours dialog leaves this mark on the system dialog, which is still open and can
    // still be cancelled.
    EXPECT_TRUE(system->ColorsChanged);
    EXPECT_EQ(Pixel(20, 300), 8);
  });
  Press(cmdCancel);
  Run();
  // Cancel takes back the live colour only. Settings and the record differ from here on: 7 on the
  // screen, 8 in the record.
  EXPECT_EQ(Settings.WindowColor, 7);
  EXPECT_EQ(ConfigRecord.Colors.Window, 8) << "a later Enregistre saves it";
  EXPECT_EQ(Pixel(20, 300), 7);
  // A second run on the same record: saving without touching a control is enough to bring the 8 to
  // the screen and into the file.
  Press(cmdOk);
  Run();
  EXPECT_EQ(Settings.WindowColor, 8);
  EXPECT_EQ(ReadBytes(program.ConfigFile())[32], 8);
  EXPECT_EQ(Pixel(20, 300), 8);
}

TEST_F(SystemDialogTest, ThePrinterDialogRoundTrip) {
  ConfigRecord.PrinterType = 5;
  // The port is a counted string: the length 4 in the first byte, then the characters with no zero
  // after them.
  ConfigRecord.Port[0] = 4;
  std::memcpy(ConfigRecord.Port + 1, "LPT2", 4);
  const Bytes record = RecordBytes();
  // Other flags give another bottom row, so the same arguments must serve both the clicks and the
  // run below.
  auto printer_system = [] { return new SystemDialog(sfPrinterButton, 0, 0, 0, 0); };
  Press(printer_system, cmPrinter);
  OnTop<PrinterDialog>([](PrinterDialog* printer) {
    EXPECT_EQ(printer->HelpContext, 0);
    EXPECT_EQ(printer->Port->GetIndex(), 2);
    EXPECT_EQ(printer->Type->GetIndex(), 5);
  });
  Display().Key(kbEnter);
  Press(printer_system, cmdCancel);
  RunSystemSettings(sfPrinterButton, 0, 0, 0, 0);
  // Compares the whole record, so the type, the port and the bytes behind the port name must all
  // survive the round trip.
  EXPECT_EQ(RecordBytes(), record);
}

TEST_F(SystemDialogTest, TheMemoryReportOpensWithItsHelpContext) {
  Press(cmMemoryReport);
  // 10 is the third argument that Run passes to the system dialog.
  OnTop<MemoryReport>([](MemoryReport* report) { EXPECT_EQ(report->HelpContext, 10); });
  Display().Key(kbEnter);
  // Has no checks of its own; it asks that the system dialog is on top again before "Annule" is
  // clicked.
  OnTop<SystemDialog>([](SystemDialog*) {});
  Press(cmdCancel);
  Run();
  EXPECT_EQ(ModalStack, nullptr);
}

TEST_F(SystemDialogTest, AFailedSaveShowsTheErrorAfterTheDialogAndAppliesAnyway) {
  // Writes a good file first, so that there is something the failing save could spoil.
  CaptureConfig();
  SaveConfig();
  const Bytes old = ReadBytes(program.ConfigFile());
  // Something in the way of every new file the save could make.
  BeforeConfigCreate = [](const std::string& name) { std::filesystem::create_directory(name); };
  Display().Wait(300);
  Display().Keys({Plain('l'), kbHome});
  Press(cmdOk);
  OnTop<MessageBox>([](MessageBox* box) {
    EXPECT_EQ(StrView(box->Title), "Erreur");
    EXPECT_EQ(ModalStack->Previous, nullptr) << "the system dialog has gone";
  });
  Display().Key(kbEnter);
  Run();
  // The new delay counts for this session although it never reached the disk.
  EXPECT_EQ(Settings.SaverDelay, 60);
  // The earlier file must come through the failed save byte for byte.
  EXPECT_EQ(ReadBytes(program.ConfigFile()), old);
}

}  // namespace

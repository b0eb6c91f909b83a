/*
 * Shows the records as lines of text in a list and lets the player erase them. The lines are made
 * once, when the dialog is built, so after an erasure HandleEvent must empty the list itself to
 * match the table.
 */
#include "game/records_dialog.h"

#include "app/application.h"
#include "controls/list_box.h"
#include "controls/message_box.h"
#include "controls/string_list.h"
#include "game/records.h"
#include "game/records_play.h"
#include "platform/graphics/cp437.h"
#include "windows/button.h"
#include "windows/centered_bounds.h"
#include "windows/label.h"

namespace {

constexpr int16_t kWidth = 400;
constexpr int16_t kHeight = 204;
constexpr int16_t kColumns = 43;
constexpr int16_t kRows = 9;

StringList* RecordLines() {
  // A merged table holds at most 64 + 31 = 95 records, well within int16_t.
  const auto count = static_cast<int16_t>(Records.Records.size());
  auto* lines = new StringList(count, 1);
  for (const MazeRecord& record : Records.Records) lines->Insert(NewStr(RecordLine(record)));
  return lines;
}

}  // namespace

RecordsDialog::RecordsDialog(uint16_t help_context)
    : Window(CenteredLeft(kWidth), CenteredTop(kHeight), CenteredRight(kWidth), CenteredBottom(kHeight),
             "Records", 11, help_context) {
  // The list comes before its label, which takes a pointer to it.
  List = new ListBox(5, 20, kColumns, kRows, 0, RecordLines());
  Insert(new Label(5, 5, "~Meilleurs temps :", List));
  Insert(List);
  const auto row = static_cast<int16_t>(kHeight - 64);
  Insert(new Button(40, row, 90, 24, cmdHelp, kbF1, "A~ide", 0));
  Insert(new Button(140, row, 90, 24, cmdEraseRecords, 0, "~Efface", 0));
  Insert(new Button(240, row, 90, 24, cmdOk, kbEnter, "O~K", 0));
}

void RecordsDialog::HandleEvent(Event& event) {
  // Nothing is chosen from the list: Enter there is "O~K".
  if (event.Kind == evKey && event.KeyCode == kbEnter && Current == List) {
    PutCommand(event, cmdOk);
    return;
  }
  // The window handles the event first; the erase command is then looked for in what it leaves
  // there.
  Window::HandleEvent(event);
  if (event.Kind != evCommand || event.Command != cmdEraseRecords) return;
  ClearEvent(event);
  if (ExecView(new MessageBox("\r\r\x03" + "Effacer tous les records ?"_cp, 3, 0x0003, 62, HelpContext), nullptr) !=
      cmdYes)
    return;
  // The result can be ignored: EraseRecords reports a failed save itself, and the table in memory
  // is empty either way.
  EraseRecords();
  List->Items->FreeAll();
  // The old position may lie past the end of the emptied list, so it goes back to 0, and the
  // scroller's range with it, before anything is drawn.
  List->Top = List->Selected = 0;
  List->Scroller->SetParams(0, 0, 0, kRows, 1);
  if (List->State & stExposed) List->DrawItems();
}

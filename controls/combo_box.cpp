#include "controls/combo_box.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/pc/mouse_driver.h"
#include "settings/record/settings_record.h"
#include "windows/button.h"

namespace {

constexpr int16_t kListRows = 5;

// The text of a length-prefixed record of at most max_length characters.
std::string RecordText(const void* record, int16_t max_length) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  const size_t length = std::min<size_t>(bytes[0], static_cast<size_t>(max_length));
  return std::string(reinterpret_cast<const char*>(bytes + 1), length);
}

}  // namespace

ComboBox::ComboBox(int16_t x, int16_t y, int16_t columns, int16_t max_length, StringList* items,
                   bool editable, uint16_t help_context)
    : Group(x, y, 0, 0, help_context), Editable(editable) {
  // Without items construction fails before anything is made: no object, nothing left over.
  if (items == nullptr) throw std::invalid_argument("combo box without items");
  if (editable)
    Line = new InputLine(0, 0, columns, max_length, help_context);
  else
    Line = new ReadOnlyLine(0, 0, columns, max_length, help_context);
  Insert(Line);
  List = new DropDownList(static_cast<int16_t>(x + 2), static_cast<int16_t>(y + Line->Height),
                          static_cast<int16_t>(columns + 1), kListRows, 0, items);
  List->Owner = this;
  SelectItem(0);
  Insert(new CloseBox(static_cast<int16_t>(Line->Width + 2), 0, static_cast<int16_t>(Settings.ScrollBarSize - 2),
                      Line->Height, cmdDropDown, kbDown, "~\x1F", 0));
}

void ComboBox::Done(bool release) {
  Group::Done(false);
  List->Done(true);
  List = nullptr;
  if (release) delete this;
}

// An open list puts its screen back before whatever covers it does.
void ComboBox::Hide() {
  if (List != nullptr && List->Open) List->Hide();
  Group::Hide();
}

void ComboBox::MoveBy(int16_t dx, int16_t dy) {
  Group::MoveBy(dx, dy);
  List->MoveBy(dx, dy);
}

int16_t ComboBox::GetIndex() const { return List->Selected; }

int16_t ComboBox::Count() const { return List->ItemCount(); }

void ComboBox::ShowInLine(const std::string& text) {
  std::vector<uint8_t> record(Line->DataSize(), 0);
  const size_t length = std::min<size_t>(text.size(), static_cast<size_t>(Line->MaxLength));
  record[0] = static_cast<uint8_t>(length);
  std::memcpy(record.data() + 1, text.data(), length);
  Line->SetData(record.data());
}

void ComboBox::SelectItem(int16_t index) {
  if (index < 0 || index >= Count()) return;
  if (List->Open) {
    List->ChooseItem();
  } else {
    List->Scroller->SetParams(index, 0, static_cast<int16_t>(Count() - 1), List->Rows, 1);
    List->Selected = index;
  }
  ShowInLine(List->GetText(List->Selected));
}

void ComboBox::AddString(std::string_view text) {
  List->Items->Insert(NewStr(text));
  List->Scroller->SetParams(0, 0, static_cast<int16_t>(Count() - 1), List->Scroller->PageStep,
                            List->Scroller->ArrowStep);
}

uint16_t ComboBox::DataSize() { return Line->DataSize(); }

void ComboBox::SetData(const void* record) {
  const std::string text = RecordText(record, Line->MaxLength);
  if (Count() == 0) {
    AddString(text);
    SelectItem(0);  // and shown in the line
    return;
  }
  for (int16_t i = 0; i < Count(); ++i) {
    if (List->GetText(i) == text) {
      SelectItem(i);
      return;
    }
  }
  if (Editable) {
    AddString(text);
    SelectItem(static_cast<int16_t>(Count() - 1));
  } else {
    SelectItem(0);
  }
}

void ComboBox::GetData(void* record) { Line->GetData(record); }

void ComboBox::Activate() {
  Group::Activate();
  if (List->Open) List->Draw();
}

// The list puts its screen copy back first: taken while the line showed its focus
// frame, it would bring the frame back after the line erased it.
void ComboBox::Deactivate() {
  if (List->Open) List->Deactivate();
  Group::Deactivate();
}

void ComboBox::OpenList() {
  if (Owner != nullptr) SetCurrent(Owner, this);
  List->Open = true;
  List->Draw();
  List->Activate();
}

void ComboBox::CloseList() {
  if (List->Open) List->Hide();
}

void ComboBox::HandleEvent(Event& event) {
  if (event.Kind == evMouse && (event.Condition & mcLeftPressed)) {
    // The next click of the series that closed the list would land on what lay
    // beneath it.
    const bool swallowed = closing_click_ && event.Double;
    closing_click_ = false;
    if (swallowed) {
      ClearEvent(event);
      return;
    }
  } else if (event.Kind == evKey) {
    closing_click_ = false;
  }
  if (List->Open) {
    const bool press = event.Kind == evMouse && (event.Condition & mcLeftPressed);
    List->HandleEvent(event);
    closing_click_ = press && !List->Open;
  }
  Group::HandleEvent(event);
  switch (event.Kind) {
    case evMessage:
      if (event.Message == msgListItemChosen && event.Info == List && Count() > 0) {
        ShowInLine(List->GetText(List->Selected));
        CloseList();
        SelectPrev(this);
        SendMessage(Owner, msgComboChanged, this);
        ClearEvent(event);
      }
      break;
    case evMouse:
      // The group's own extents are empty: no press counts as inside it.
      if (event.Condition & mcLeftPressed) CloseList();
      break;
    case evKey:
      if (event.KeyCode == kbEsc) {
        if (List->Open) {
          CloseList();
          SelectNext(this);
          ClearEvent(event);
        } else {
          PutCommand(event, cmdClose);
        }
      } else if (event.KeyCode == kbDown) {
        if (List->Open) {
          CloseList();
          SelectNext(this);
          ClearEvent(event);
        } else {
          OpenList();
          ClearEvent(event);  // one list opens, not every combo box's after it
        }
      }
      break;
    case evCommand:
      if (event.Command == cmdDropDown) {
        if (!List->Open) OpenList();
        ClearEvent(event);
      }
      break;
  }
}

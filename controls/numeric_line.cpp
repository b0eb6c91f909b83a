/*
 * Judges the typed number once the input line has handled an event. A value above the upper limit
 * is refused at once: a message box names the bounds and the line is emptied. A value below the
 * minimum is only flagged in Invalid, which makes Valid hold back cmdOk until a later check or
 * ShowNumber clears the flag.
 */
#include "controls/numeric_line.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/application.h"
#include "app/utilities/utilities.h"
#include "controls/message_box.h"
#include "platform/graphics/cp437.h"

namespace {

constexpr uint16_t kRangeIcon = 37;

}  // namespace

NumericLine::NumericLine(int16_t x, int16_t y, int16_t columns, int32_t largest,
                         uint16_t help_context)
    : InputLine(x, y, columns, columns, help_context), Largest(largest), NamedMaximum(largest) {
  Typed = Typing::kDigits;
}

void NumericLine::SetRange(int32_t minimum, int32_t maximum) {
  Minimum = minimum;
  Maximum = maximum;
  RangeOn = true;
}

void NumericLine::NameLimits(int32_t minimum, int32_t maximum) {
  NamedMinimum = minimum;
  NamedMaximum = maximum;
}

bool NumericLine::Valid(uint16_t command) { return !(command == cmdOk && Invalid); }

void NumericLine::HandleEvent(Event& event) {
  if ((State & stActive) && event.Kind == evKey) {
    const auto character = static_cast<uint8_t>(event.KeyCode & 0xFF);
    // A key whose low byte is zero carries no character and passes on to InputLine; a character
    // that is neither a digit nor Backspace stops here.
    if (character != 0 && (character < '0' || character > '9') && event.KeyCode != kbBackspace)
      return;
  }
  InputLine::HandleEvent(event);
  if (Text[0] == 0) return;
  const int32_t value = TypedValue();
  const int32_t maximum = RangeOn ? std::min(Maximum, Largest) : Largest;
  if (value > maximum) {
    const int32_t named_minimum = RangeOn ? Minimum : NamedMinimum;
    const int32_t named_maximum = RangeOn ? maximum : NamedMaximum;
    const std::string text = "\r\x03" + "La valeur saisie doit être comprise entre"_cp + "\r\n\x03" +
                             IntToStr(named_minimum, 0) + " et " + IntToStr(named_maximum, 0);
    ExecView(new MessageBox(text, mtWarning, mbOk, kRangeIcon, 0), nullptr);
    Text[0] = 0;
    CursorColumn = 1;
    Scroll = 0;
    if (State & stExposed) Draw();
  } else if (RangeOn) {
    Invalid = false;
  }
  // Too small a number cannot be refused at once, since it may be the start of a larger one: with
  // a minimum of 10, typing 1 sets Invalid and the 5 that makes it 15 clears it again.
  if (RangeOn && value < Minimum) Invalid = true;
}

int32_t NumericLine::TypedValue() const {
  int32_t value = 0;
  for (int i = 1; i <= Text[0]; ++i) {
    const uint8_t digit = Text[i];
    if (digit < '0' || digit > '9') break;
    value = value * 10 + (digit - '0');
  }
  return value;
}

void NumericLine::ShowNumber(uint32_t value) {
  const std::string digits = std::to_string(value);  // never longer than the line
  Text[0] = static_cast<uint8_t>(digits.size());
  std::memcpy(Text + 1, digits.data(), digits.size());
  CursorColumn = static_cast<int16_t>(digits.size() + 1);
  Scroll = 0;
  Invalid = false;
  if (State & stExposed) Draw();
}

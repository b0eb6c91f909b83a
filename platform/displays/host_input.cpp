/*
 * Turns host events into BIOS keys, shift flags and mouse driver input. A typed key is stored at
 * once or held until its text arrives, and two fields carry that decision from one call to the
 * next. Pad and touch events update a list of sources whose order picks the one that walks, while
 * a single walk timer says when its key is due. EndOfTurn has to follow each round of events: it
 * forgets an unanswered key and types the repeats.
 */
#include "platform/displays/host_input.h"

#include <algorithm>

#include "platform/graphics/cp437.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/mouse_driver.h"

namespace {

constexpr int kMostSteps = 16;  // arrow keys of one swipe

void Type(uint16_t code) {
  if (code != 0) BiosStoreKey(code);
}

// The shift flags a key comes with; Shift counts as the left one.
uint8_t FlagsOf(const HostKey& key) {
  return static_cast<uint8_t>((key.shift ? kShiftLeft : 0) | (key.ctrl ? kShiftCtrl : 0) | (key.alt ? kShiftAlt : 0));
}

}  // namespace

const PadButton* HostInput::Direction(int index) {
  // The gamepad map's d-pad rows, in the browser's numbering: up, down, left, right.
  static const int kRows[] = {12, 13, 14, 15};
  return index >= 0 && index < 4 ? PadButtonForWeb(kRows[index]) : nullptr;
}

void HostInput::Key(const HostKey& key) {
  key_flags_ = FlagsOf(key);
  BiosSetShiftFlags(key_flags_);
  uint16_t code = TranslateKey(key);
  // A key the translation does not know still types its character when neither Ctrl nor Alt is
  // down: é becomes 82h in the code page and is typed as 0382h.
  if (code == 0 && !key.ctrl && !key.alt && key.text != 0) {
    const int c = Cp437FromUnicode(static_cast<char32_t>(key.text));
    if (c > 0) code = KeyCodeForChar(static_cast<uint8_t>(c));
  }
  Type(code);
}

void HostInput::KeyBeforeText(const HostKey& key) {
  key_flags_ = FlagsOf(key);
  BiosSetShiftFlags(key_flags_);
  const uint16_t code = TranslateKey(key);
  // A key without a code, such as Shift alone, leaves the state of the key before it untouched.
  if (code == 0) return;
  const auto character = static_cast<uint8_t>(code & 0xFF);
  pending_key_ = 0;
  drop_text_ = false;
  // Keypad + (4E2Bh) has a printable low byte and waits; Enter (1C0Dh) does not and is typed at
  // once.
  if (!key.ctrl && !key.alt && character >= 0x20 && character != 0x7F) {
    pending_key_ = code;
    return;
  }
  Type(code);
  drop_text_ = true;
}

void HostInput::KeyTaken() {
  pending_key_ = 0;
  drop_text_ = true;
}

void HostInput::Text(std::string_view utf8) {
  // Drops one whole call of text, then the flag is spent.
  if (drop_text_) {
    drop_text_ = false;
    return;
  }
  for (size_t i = 0; i < utf8.size();) {
    char32_t code;
    DecodeUtf8(utf8, i, code);
    const int c = Cp437FromUnicode(code);
    if (c <= 0) continue;  // not in the code page
    const auto character = static_cast<uint8_t>(c);
    // With keypad + pending, the text "+" keeps 4E2Bh; without it the character would come from
    // the top row as 0D2Bh.
    Type(pending_key_ != 0 && (pending_key_ & 0xFF) == character ? pending_key_ : KeyCodeForChar(character));
    pending_key_ = 0;
  }
}

void HostInput::BiosKey(uint16_t code, uint8_t shift_flags) {
  key_flags_ = shift_flags;
  BiosSetShiftFlags(shift_flags);
  Type(code);
}

void HostInput::Pointer(int x, int y, uint16_t buttons) {
  pointer_x_ = x;
  pointer_y_ = y;
  buttons_ = buttons;
  MouseDriverHostInput(x, y, buttons);
}

// The reference holds only until the list next grows, shrinks or is reordered, so callers finish
// with it before calling Changed.
HostInput::Source& HostInput::SourceOf(int id) {
  const auto it = std::find_if(sources_.begin(), sources_.end(), [id](const Source& s) { return s.id == id; });
  if (it != sources_.end()) return *it;
  sources_.push_back(Source{id, {}, nullptr});
  return sources_.back();
}

void HostInput::Changed(int id, const PadButton* before, uint64_t now) {
  const auto it = std::find_if(sources_.begin(), sources_.end(), [id](const Source& s) { return s.id == id; });
  if (it != sources_.end() && it->Direction() != nullptr && it->Direction() != before) {
    // With sources A, B, C, a new direction on B gives A, C, B. A source that lets go entirely is
    // not moved.
    std::rotate(it, it + 1, sources_.end());  // it walks now
  }
  const PadButton* walking = nullptr;
  // Searching from the back skips idle sources, so when one hand lets go the walk passes to the
  // latest other hand still holding a direction.
  for (auto s = sources_.rbegin(); s != sources_.rend() && walking == nullptr; ++s) walking = s->Direction();
  walk_.Hold(walking, now);
  // Comes after Hold: a new direction's first step is already marked and is not delayed when
  // repeats return.
  walk_.SetRepeats(PadShift() == 0, now);
  // A new direction steps at once, so that a press and its release within one
  // turn still make their step.
  Step(walk_.Due(now, BiosKeyCount() == 0));
}

uint8_t HostInput::PadShift() const {
  uint8_t shift = 0;
  for (const Source& s : sources_) shift |= s.shift;
  return shift;
}

void HostInput::Step(uint16_t code) {
  if (code == 0) return;
  BiosSetShiftFlags(static_cast<uint8_t>(key_flags_ | PadShift()));
  Type(code);
}

void HostInput::PadButtonChange(int pad, const PadButton* button, bool down, uint64_t now) {
  if (pad < 0 || button == nullptr) return;
  if (button->shift != 0) {
    Source& source = SourceOf(pad);
    source.shift = static_cast<uint8_t>(down ? source.shift | button->shift : source.shift & ~button->shift);
    walk_.SetRepeats(PadShift() == 0, now);
    return;
  }
  if (!button->walks) {
    if (down) Type(button->key);
    return;
  }
  Source& source = SourceOf(pad);
  const PadButton* before = source.Direction();
  // Erasing first keeps a direction from being listed twice, so one release removes it. Up then
  // Left walks left; releasing Left walks up again.
  std::erase(source.held, button);
  if (down) source.held.push_back(button);
  Changed(pad, before, now);
}

void HostInput::PadStick(int pad, double x, double y, uint64_t now) {
  if (pad < 0) return;
  Source& source = SourceOf(pad);
  const PadButton* before = source.Direction();
  source.stick = StickDirection(x, y);
  Changed(pad, before, now);
}

void HostInput::PadGone(int pad, uint64_t now) {
  if (pad < 0) return;
  std::erase_if(sources_, [pad](const Source& s) { return s.id == pad; });
  // The source is already gone, so this only chooses among the others, and its shoulder buttons no
  // longer hold back the repeats.
  Changed(pad, nullptr, now);
}

void HostInput::TouchWalk(const PadButton* direction, uint64_t now) {
  Source& source = SourceOf(kTouch);
  const PadButton* before = source.Direction();
  source.held.clear();
  if (direction != nullptr && direction->walks) source.held.push_back(direction);
  Changed(kTouch, before, now);
}

void HostInput::TouchSteps(const PadButton* direction, int count) {
  if (direction == nullptr) return;
  // A zero or negative count types nothing.
  for (int i = 0; i < std::min(count, kMostSteps); ++i) {
    if (!BiosStoreKey(direction->key)) break;
  }
}

void HostInput::FocusLost(uint64_t now) {
  // The release is reported at the last known position, and only if a button was held.
  if (buttons_ != 0) Pointer(pointer_x_, pointer_y_, 0);
  sources_.clear();
  walk_.Hold(nullptr, now);
  walk_.SetRepeats(true, now);
}

void HostInput::EndOfTurn(uint64_t now) {
  pending_key_ = 0;
  drop_text_ = false;
  Step(walk_.Due(now, BiosKeyCount() == 0));
}

// Unlike a lost focus, this sends no button release to the mouse driver.
void HostInput::Reset() {
  sources_.clear();
  walk_ = PadWalk{};
  pointer_x_ = pointer_y_ = 0;
  buttons_ = 0;
  key_flags_ = 0;
  pending_key_ = 0;
  drop_text_ = false;
}

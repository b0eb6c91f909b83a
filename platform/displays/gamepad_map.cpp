#include "platform/displays/gamepad_map.h"

#include <cmath>

#include "platform/display.h"
#include "platform/pc/bios_keyboard.h"

namespace {

constexpr uint64_t kFrameMs = 16;  // the repeat of a delay of 0
uint16_t repeat_ms = kDefaultInputRepeatMs;

}  // namespace

// SDL: A 0, B 1, X 2, Y 3, Back 4, Start 6, left shoulder 9, right shoulder
// 10, d-pad up 11, down 12, left 13, right 14. Browser standard mapping: A 0,
// B 1, X 2, Y 3, shoulders 4 and 5, Back/Select 8, Start 9, d-pad up 12,
// down 13, left 14, right 15.
const PadButton kPadButtons[kPadButtonCount] = {
    {"A", 0, 0, 0x1C0D, false},        // Entrée
    {"B", 1, 1, 0x011B, false},        // Échap
    {"X", 2, 2, 0x0F09, false},        // Tab
    {"Y", 3, 3, 0x3B00, false},        // F1
    {"Start", 6, 9, 0x4400, false},    // F10
    {"Back", 4, 8, 0x2D00, false},     // Alt+X
    {"Haut", 11, 12, 0x4800, true},    // ↑
    {"Bas", 12, 13, 0x5000, true},     // ↓
    {"Gauche", 13, 14, 0x4B00, true},  // ←
    {"Droite", 14, 15, 0x4D00, true},  // →
    {"LB", 9, 4, 0, false, kShiftLeft},   // Shift for the d-pad
    {"RB", 10, 5, 0, false, kShiftRight},
};

const PadButton* PadButtonForSdl(int sdl_button) {
  for (const PadButton& b : kPadButtons)
    if (b.sdl_button == sdl_button) return &b;
  return nullptr;
}

const PadButton* PadButtonForWeb(int web_button) {
  for (const PadButton& b : kPadButtons)
    if (b.web_button == web_button) return &b;
  return nullptr;
}

const PadButton* StickDirection(double x, double y) {
  if (!(std::fabs(x) >= kStickDeadZone || std::fabs(y) >= kStickDeadZone)) return nullptr;
  const int row = std::fabs(x) > std::fabs(y) ? (x < 0 ? 8 : 9) : (y < 0 ? 6 : 7);
  return &kPadButtons[row];
}

void SetInputRepeatDelay(uint16_t ms) { repeat_ms = ms; }

uint16_t InputRepeatDelay() { return repeat_ms; }

void PadWalk::Hold(const PadButton* direction, uint64_t now) {
  if (direction == held_) return;
  held_ = direction;
  next_ = now;  // a new direction steps at once
  first_ = direction != nullptr;
}

void PadWalk::SetRepeats(bool repeats, uint64_t now) {
  if (repeats == repeats_) return;
  repeats_ = repeats;
  if (repeats && held_ != nullptr && !first_) {
    const uint16_t delay = InputRepeatDelay();
    next_ = now + (delay > 0 ? delay : kFrameMs);
  }
}

uint16_t PadWalk::Due(uint64_t now, bool buffer_empty) {
  if (held_ == nullptr || now < next_ || (!first_ && !repeats_)) return 0;
  const uint16_t delay = InputRepeatDelay();
  next_ = now + (delay > 0 ? delay : kFrameMs);
  const bool first = first_;
  first_ = false;
  // A repeat while the last step is still in the buffer is skipped.
  return first || buffer_empty ? held_->key : 0;
}

int64_t PadWalk::ToNext(uint64_t now) const {
  if (held_ == nullptr || (!first_ && !repeats_)) return -1;
  return now >= next_ ? 0 : static_cast<int64_t>(next_ - now);
}

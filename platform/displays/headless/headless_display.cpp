/*
 * Runs the screen in memory against a virtual clock, with input from an installed source. A poll
 * lets the source deliver first, then ends the input turn, which may type a walking key, and then
 * counts a changed screen as presented. The drawing path asks the pacer first; both paths share
 * the same bookkeeping.
 */
#include "platform/displays/headless/headless_display.h"

#include <vector>

#include "platform/displays/drivers.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/png_writer.h"
#include "platform/graphics/screen.h"
#include "platform/pc/clock.h"
#include "platform/pc/dos.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/runtime.h"

namespace {

// The program waits for input that nobody will ever give: say so in one line and
// end through the exit procedure, as a start-up failure does.
[[noreturn]] void EndUnscripted() {
  WriteStandardOutput("Le gestionnaire graphique HEADLESS ne lit que des entrées scriptées (tests)."_cp);
  WriteStandardOutput("\a\r\n");
  Halt(1);
}

}  // namespace

// The one headless display, kept with its input source between openings.
const DisplayDriver kHeadlessDriver = {"HEADLESS", 0, [] { return static_cast<Display*>(&TheMemoryDisplay()); },
                                       true};

MemoryDisplay& TheMemoryDisplay() {
  static MemoryDisplay display;
  return display;
}

bool MemoryDisplay::Open(int, int) {
  if (!VirtualClockActive()) UseVirtualClock();
  MouseDriverSetPointerPresent(has_pointer_);
  open_ = true;
  // Told last, so that the source finds the display open and the pointer setting applied.
  if (source_ != nullptr) source_->Opened(*this);
  return true;
}

void MemoryDisplay::Close() { open_ = false; }

// The input source and the open state are kept.
void MemoryDisplay::Reset() {
  TakeCloseRequest();
  input_.Reset();
  has_pointer_ = true;
  presents_ = 0;
  statuses_.clear();
  pacer_ = FramePacer{};
  if (open_) MouseDriverSetPointerPresent(true);
}

void MemoryDisplay::SetHasPointer(bool present) {
  has_pointer_ = present;
  if (open_) MouseDriverSetPointerPresent(present);
}

void MemoryDisplay::Presented() {
  ++presents_;
  // Without this the next poll would count the same change again.
  TheScreen().ClearChanged();
  pacer_.Presented(ClockMilliseconds());
}

void MemoryDisplay::Pump() {
  CheckTerminationSignal();
  // A busy source also leaves the input turn open, so a key still waiting for its text keeps
  // waiting.
  if (source_ != nullptr && !source_->Deliver(*this)) return;
  input_.EndOfTurn(ClockMilliseconds());
  if (TheScreen().Changed()) Presented();
  if (source_ != nullptr) source_->Pumped(*this);
}

void MemoryDisplay::Refresh() {
  // The pacer is asked only about a changed screen, since the question itself marks a change as
  // waiting.
  if (TheScreen().Changed() && pacer_.DueFromDrawing(ClockMilliseconds())) Presented();
}

void MemoryDisplay::WaitForInput(int ms) {
  if (ms <= 0) return;
  if (source_ == nullptr) EndUnscripted();
  source_->Wait(*this, ms);
}

bool MemoryDisplay::SaveSnapshot(const std::string& path) const {
  const Screen& screen = TheScreen();
  if (screen.Width() <= 0 || screen.Height() <= 0) return false;
  std::vector<uint32_t> rgb(static_cast<size_t>(screen.Width()) * screen.Height());
  ScreenToRgb(screen, rgb.data());
  // The pointer goes into the copy, so the screen itself stays as drawn.
  DrawMouseCursor(rgb.data(), screen.Width(), screen.Height());
  return WritePng(path, rgb.data(), screen.Width(), screen.Height());
}

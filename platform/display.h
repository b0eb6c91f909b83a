#pragma once
// What a display does for the PC stand-in: show the screen, bring host input into
// the BIOS keyboard buffer and the mouse driver, and wait for input.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/idle.h"
#include "platform/pc/host_turn.h"

class Display {
 public:
  virtual ~Display() = default;
  virtual const char* Name() const = 0;
  // Opens for a screen of this size; false when no such display can be opened.
  virtual bool Open(int width, int height) = 0;
  virtual void Close() = 0;
  // Moves pending host input into the keyboard buffer and the mouse driver and
  // presents the screen when it changed (at most once per display frame).
  virtual void Pump() = 0;
  // Waits until host input arrives (or a scripted step is due), until a changed
  // screen is due to be presented, or for ms milliseconds, whichever comes
  // first. Input that arrived is taken in before it returns, as by Pump, so the
  // caller's next poll finds it; a due picture is presented by then too.
  virtual void WaitForInput(int ms) = 0;
  // Presents the screen once a change has waited a whole display frame (see
  // FramePacer); reads no input. The graphics device calls it after drawing, so
  // that long work between polls still shows as it goes. Must be cheap when
  // nothing is due: it runs after every drawing call. The default does nothing.
  virtual void Refresh() {}
  // Whether the display has a pointing device.
  virtual bool HasPointer() const = 0;
  // Shows a line about the game outside the picture (UTF-8; empty: none), such
  // as the window's title. The default shows nothing.
  virtual void SetStatus(std::string_view) {}

  // Whether the user asked to close the display (the window's close button)
  // since the request was last taken. Taking it clears it.
  bool CloseRequested() const { return close_requested_; }
  bool TakeCloseRequest();

 protected:
  // The backend saw the user close the display: nothing closes yet, the program
  // decides (see CloseRequested).
  void ReportCloseRequest() { close_requested_ = true; }

 private:
  bool close_requested_ = false;
};

// The open display, or nullptr before InitGraph and after CloseGraph.
Display* CurrentDisplay();

// The current display's close request (see Display::CloseRequested), looked at or
// taken; false without a display.
bool CloseRequested();
bool TakeCloseRequest();
// The line about the game outside the picture (see Display::SetStatus); kept for
// a display opened later.
void SetDisplayStatus(std::string_view utf8);
const std::string& DisplayStatus();
// What the program keeps of itself when the host may end it without a word (a
// page hidden or closed): the display runs the hook then, between two turns of
// the program. The hook neither draws nor waits. nullptr: nothing is kept.
void SetKeepHook(void (*keep)());
void RunKeepHook();
// Called by the graphics device after each drawing call: the display presents
// when a frame is due (see Display::Refresh); a no-op without a display.
void RefreshDisplay();

// What the program tells the display about its input. A display that has no
// keys of its own (a phone's page) reads these; the others ignore them.

// The delay between two steps of a held direction (a gamepad's d-pad or stick,
// a touch walk), in milliseconds; 0 steps once a frame. The settings give it
// (their mouse repeat) whenever it changes.
constexpr uint16_t kDefaultInputRepeatMs = 150;
void SetInputRepeatDelay(uint16_t ms);
// The delay as last given (the default until then).
uint16_t InputRepeatDelay();

// Where the program edits a line of text now: a display without a keyboard of
// its own brings one up when that place is tapped. The line that gets the
// focus says so and takes it back when it loses it.
struct TextEntry {
  int x, y, w, h;  // screen pixels; w == 0: no line is being edited
  bool digits;     // the line takes digits only
  bool operator==(const TextEntry&) const = default;
};
// The edited line of owner (any pointer naming it) at that place.
void SetTextEntry(const void* owner, const TextEntry& place);
// No line edited any more, unless another owner's has taken the place since.
void ClearTextEntry(const void* owner);
// The line being edited now (w == 0: none).
const TextEntry& CurrentTextEntry();

// What a swipe on a touch screen moves: the program says where a view moves by
// steps of a known size on the screen, and the display turns a finger's travel
// into that many arrow keys. A view walked by its arrows (the maze) gives its
// square; a pane of lines scrolled by its arrows (the help text) gives its
// line, and there the content follows the finger. The newest place stands; a
// view over the others that takes none of this (a dialog, a menu) gives an
// empty place.
struct SwipeArea {
  int x, y, w, h;         // screen pixels; w == 0: swipes move nothing here
  double step_x, step_y;  // screen pixels of one arrow key's move (0: none that way)
  bool drags;             // the content follows the finger (finger up: Down)
  bool operator==(const SwipeArea&) const = default;
};
// The place of owner (any pointer naming it); a later owner's comes first.
void SetSwipeArea(const void* owner, const SwipeArea& area);
// Owner's place goes; the one set before it stands again.
void ClearSwipeArea(const void* owner);
// The place that stands now (w == 0: none).
const SwipeArea& CurrentSwipeArea();

// What a display can do beyond showing the screen, as its driver states it.
enum DisplayAbility : unsigned {
  kDisplaySounds = 1,  // the speaker is heard through the host
  kDisplayNoPauseKey = 2,  // the host's keyboard has no Pause key (the page)
  // The program's arguments come from the page's address, not a shell: a bad one
  // is told on standard error (the page shows it) and the program goes on.
  kDisplayArgumentsFromPage = 4,
};

// One entry of the table of display drivers; each backend defines its own.
struct DisplayDriver {
  const char* name;    // as InstallUserDriver and BGIDRIV name it
  unsigned abilities;  // DisplayAbility bits
  // The display to open: a new one, closed and deleted with it, or with
  // shared set the backend's one display, which outlives it.
  Display* (*make)();
  bool shared;
};

// Whether the open display can do this; false without one.
bool DisplayCan(DisplayAbility ability);
// Whether the display the graphics device opens by default (the "WINDOW"
// driver) can do this: asked before any display is open.
bool DefaultDisplayCan(DisplayAbility ability);

// Used by the graphics device. The index of a driver by name (case-insensitive,
// ".BGI" optional), or -1 when there is none.
int FindDisplayDriver(std::string_view name);
// Opens the driver's display as the current one; false when it cannot be opened.
bool OpenDisplay(int index, int width, int height);
// Closes and ends the current display, if any.
void CloseDisplay();

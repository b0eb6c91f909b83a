#pragma once
// The display of the HEADLESS driver: the screen lives in memory only, time is
// the virtual clock, the screen can be written to a PNG file, and input comes
// from an input source that a test installs (test support's script). Started by
// hand, with no source, the program ends at its first wait for input.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/displays/frame_pacer.h"
#include "platform/displays/host_input.h"

class MemoryDisplay;

// Where the headless display's input comes from.
class HeadlessInputSource {
 public:
  virtual ~HeadlessInputSource() = default;
  // The display pumps: what is due goes into the display's host input. False
  // while the source itself is busy (a scripted call polling the keyboard):
  // the pump then does nothing more.
  virtual bool Deliver(MemoryDisplay& display) = 0;
  // The pump is over: a source may end a run that waits for what never comes.
  virtual void Pumped(MemoryDisplay&) {}
  // The display opened: what the source timed starts from now.
  virtual void Opened(MemoryDisplay&) {}
  // The program waits up to ms milliseconds for input (ms > 0): time passes to
  // the next input due, or to the end of the wait, and that input is delivered.
  virtual void Wait(MemoryDisplay& display, int ms) = 0;
};

class MemoryDisplay : public Display {
 public:
  const char* Name() const override { return "HEADLESS"; }
  bool Open(int width, int height) override;
  void Close() override;
  void Pump() override;
  void WaitForInput(int ms) override;
  void Refresh() override;
  bool HasPointer() const override { return has_pointer_; }
  // Keeps each status shown, in order (the window would show it as its title).
  void SetStatus(std::string_view utf8) override { statuses_.emplace_back(utf8); }
  const std::vector<std::string>& Statuses() const { return statuses_; }

  // Where input comes from (nullptr: nowhere; the source outlives its use).
  void SetInputSource(HeadlessInputSource* source) { source_ = source; }
  // The source's way in: the host input layer, and the user's close request.
  HostInput& Input() { return input_; }
  void UserCloses() { ReportCloseRequest(); }

  void SetHasPointer(bool present);
  // Writes the screen, with the pointer when visible, as a PNG file.
  bool SaveSnapshot(const std::string& path) const;
  int Presents() const { return presents_; }
  // Back to the defaults: no close request, a pointer, no statuses or presents.
  void Reset();

 private:
  void Presented();

  HeadlessInputSource* source_ = nullptr;
  HostInput input_;
  bool has_pointer_ = true;
  int presents_ = 0;
  std::vector<std::string> statuses_;
  FramePacer pacer_;  // presents from the drawing path, on the virtual clock
  bool open_ = false;
};

// The one headless display (the HEADLESS driver opens it; it outlives CloseGraph).
MemoryDisplay& TheMemoryDisplay();

#pragma once
// Gamepads for the window display: SDL's game controllers, opened as they are
// plugged in, their buttons typed as keys through the shared gamepad map, the
// d-pad and left stick walking at the repeat delay.
#include <cstdint>
#include <vector>

#include "platform/displays/gamepad_map.h"

union SDL_Event;
struct _SDL_GameController;

class SdlGamepads {
 public:
  ~SdlGamepads();
  // Starts SDL's game controller support (once; at the first wait for input,
  // so that it costs the start-up nothing). Controllers already there arrive
  // as added events.
  void Start();
  bool Started() const { return started_; }
  // Whether a controller is open (its input comes through SDL's pump alone).
  bool AnyOpen() const { return !open_.empty(); }
  // Takes a controller event; false for any other event.
  bool Handle(const SDL_Event& event, uint64_t now);
  // Types the walking key when one is due.
  void Step(uint64_t now);
  // Milliseconds to the next walking key, or -1.
  int64_t ToNext(uint64_t now) const { return walk_.ToNext(now); }
  // The host's descriptors that bring gamepad input or hot-plug news (the
  // opened input devices, SDL's device watch), for the display's sleep.
  const std::vector<int>& WakeDescriptors() const { return wake_fds_; }
  // Closes the controllers and ends SDL's game controller support.
  void Close();

 private:
  void Update(uint64_t now);
  void FindWakeDescriptors();

  bool started_ = false;
  bool subsystem_ = false;  // SDL's game controllers started by Start
  std::vector<_SDL_GameController*> open_;
  // The d-pad directions held, in the order pressed (the last one walks), and
  // the left stick's position.
  std::vector<const PadButton*> pressed_;
  double stick_x_ = 0, stick_y_ = 0;
  PadWalk walk_;
  std::vector<int> wake_fds_;
};

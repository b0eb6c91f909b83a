#pragma once
// Gamepads for the window display: SDL's game controllers, opened as they are
// plugged in, their buttons and left stick handed to the host input as the
// gamepad map's rows.
#include <cstdint>
#include <vector>

#include "platform/displays/host_input.h"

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
  // Takes a controller event into input; false for any other event.
  bool Handle(const SDL_Event& event, HostInput& input, uint64_t now);
  // The host's descriptors that bring gamepad input or hot-plug news (the
  // opened input devices, SDL's device watch), for the display's sleep.
  const std::vector<int>& WakeDescriptors() const { return wake_fds_; }
  // Closes the controllers and ends SDL's game controller support.
  void Close();

 private:
  struct Pad {
    _SDL_GameController* controller;
    int id;                // SDL's joystick instance id
    double x = 0, y = 0;  // the left stick
  };
  void FindWakeDescriptors();

  bool started_ = false;
  bool subsystem_ = false;  // SDL's game controllers started by Start
  std::vector<Pad> open_;
  std::vector<int> wake_fds_;
};

#pragma once
// A gamepad as the PC's keyboard: one table for every display (the window reads
// SDL's game controller, the page the browser's Gamepad interface in its
// standard mapping). Each button types one BIOS key; the d-pad and the left
// stick walk: their arrow key comes at the press and again every repeat delay
// (the settings' mouse repeat, see SetInputRepeatDelay) while held. What is
// held and which hand walks is the host input's rule (host_input.h). The
// shoulder buttons type nothing: held, they are Shift for the walking keys, so
// that a d-pad press runs to the next junction as Shift with an arrow does.
#include <cstdint>

struct PadButton {
  const char* name;  // as the README and the help name it
  int sdl_button;    // SDL_GameControllerButton
  int web_button;    // index in the browser's standard mapping
  uint16_t key;      // the BIOS key code it types
  bool walks;        // repeats while held
  uint8_t shift = 0;  // the BIOS shift flag it holds for the walking keys (0: none)
};

constexpr int kPadButtonCount = 12;
extern const PadButton kPadButtons[kPadButtonCount];

// The row of an SDL or a browser button, or nullptr for a button not in the map.
const PadButton* PadButtonForSdl(int sdl_button);
const PadButton* PadButtonForWeb(int web_button);

// The walking row that a stick position selects (axes from -1 to 1, y down), or
// nullptr inside the dead zone. The larger axis wins.
const PadButton* StickDirection(double x, double y);
constexpr double kStickDeadZone = 0.5;


// The held walking direction of one gamepad (d-pad or stick), and when its key
// is due again. Times are milliseconds of any steady clock.
class PadWalk {
 public:
  // The direction held now (nullptr: none). A new direction types at once.
  void Hold(const PadButton* direction, uint64_t now);
  // The key due at now, or 0. A repeat finding the keyboard buffer not empty is
  // skipped (the walk never queues up steps); the next counts from it.
  uint16_t Due(uint64_t now, bool buffer_empty);
  // Milliseconds from now to the next key, or -1 when none is due.
  int64_t ToNext(uint64_t now) const;
  const PadButton* Held() const { return held_; }
  // Whether a held direction repeats (it does unless told): without repeats
  // only a new direction's first key comes. Repeats that come back start one
  // delay from now.
  void SetRepeats(bool repeats, uint64_t now);

 private:
  const PadButton* held_ = nullptr;
  uint64_t next_ = 0;
  bool first_ = false;
  bool repeats_ = true;
};

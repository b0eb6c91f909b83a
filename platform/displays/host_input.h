#pragma once
// The host's input as every display hands it over, and the one place that
// turns it into what the PC had: BIOS keys in the keyboard buffer and events of
// the mouse driver. A backend (the window, the page, the headless script) only
// translates its host's events into these calls; the rules are here: a key and
// the text its layout gives, a held direction (a gamepad's d-pad or stick, a
// touch walk) stepping at the repeat delay, and all let go with the focus.
//
// Held directions: on one gamepad the d-pad comes before the stick, and of the
// d-pad's directions the last one pressed; of several gamepads (and the touch
// walk) the one that took a new direction last walks, alone, so that two hands
// never walk twice as fast. A shoulder button held on any gamepad makes each
// walking key a Shift one (a run to the next junction) that does not repeat:
// one press, one run. Times are milliseconds of any steady clock.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/displays/gamepad_map.h"
#include "platform/displays/key_translation.h"

class HostInput {
 public:
  // The walking direction of a touch walk or a swipe (0 up, 1 down, 2 left,
  // 3 right), as the gamepad map's row; nullptr for any other index.
  static const PadButton* Direction(int index);

  // Every key sets the BIOS shift flags from its modifiers.
  // A key with the character its layout gives (key.text): typed at once. A
  // character key the PC keyboard lacks still types its character.
  void Key(const HostKey& key);
  // A key whose character (Shift, dead keys and the layout applied) comes as
  // text right after it: a character key waits for that text and keeps its own
  // scan code when the text is its character; any other key is typed at once,
  // and the text that follows it is dropped.
  void KeyBeforeText(const HostKey& key);
  // The last key was the display's own (Alt+Enter): its text is dropped.
  void KeyTaken();
  // Text typed (UTF-8): each character the code page has, as its key.
  void Text(std::string_view utf8);
  // A BIOS key code as it stands, with the shift flags held (the headless script).
  void BiosKey(uint16_t code, uint8_t shift_flags = 0);

  // The pointer at a screen pixel with these buttons held (bit 0 left, bit 1
  // right, bit 2 middle).
  void Pointer(int x, int y, uint16_t buttons);

  // A gamepad's button pressed or released (pad: any number naming the
  // gamepad, 0 or above; button: the map's row, nullptr for none).
  void PadButtonChange(int pad, const PadButton* button, bool down, uint64_t now);
  // A gamepad's left stick (axes from -1 to 1, y down).
  void PadStick(int pad, double x, double y, uint64_t now);
  // A gamepad went: nothing of it is held any more.
  void PadGone(int pad, uint64_t now);
  // A touch walk (a held swipe or arrow on the screen) in this direction; nullptr ends it.
  void TouchWalk(const PadButton* direction, uint64_t now);
  // A swipe's travel: count arrow keys at once, as many as the keyboard takes (16 at most).
  void TouchSteps(const PadButton* direction, int count);

  // The display lost the focus: a release that happens outside it never
  // comes, so the buttons and every held direction are let go now.
  void FocusLost(uint64_t now);

  // The host's events of one turn are in: a key's text came with it or not at
  // all, and the walking key is typed when due.
  void EndOfTurn(uint64_t now);
  // Milliseconds from now to the next walking key, or -1 when nothing walks.
  int64_t ToNextStep(uint64_t now) const { return walk_.ToNext(now); }
  // The direction walking now (nullptr: none).
  const PadButton* Walking() const { return walk_.Held(); }

  // Everything let go and forgotten, as for a display just opened.
  void Reset();

 private:
  static constexpr int kTouch = -1;  // the touch walk's place among the sources
  // One hand that may hold a direction: a gamepad or the touch walk.
  struct Source {
    int id;
    std::vector<const PadButton*> held;  // the d-pad's directions, in the order pressed
    const PadButton* stick = nullptr;
    uint8_t shift = 0;  // the shift flags its held shoulder buttons give
    const PadButton* Direction() const { return !held.empty() ? held.back() : stick; }
  };
  Source& SourceOf(int id);
  // The source's direction may have changed: the walk follows the rule above.
  void Changed(int id, const PadButton* before, uint64_t now);
  // The shift flags every gamepad's shoulder buttons hold.
  uint8_t PadShift() const;
  // A walking key, typed with the keyboard's shift flags and the pads'.
  void Step(uint16_t code);

  std::vector<Source> sources_;  // the one that took a direction last at the back
  PadWalk walk_;
  int pointer_x_ = 0, pointer_y_ = 0;
  uint16_t buttons_ = 0;
  uint8_t key_flags_ = 0;  // the shift flags of the last key
  // The key whose character the text that follows will bring, or whether that
  // text is to be dropped (the key went in as it was).
  uint16_t pending_key_ = 0;
  bool drop_text_ = false;
};

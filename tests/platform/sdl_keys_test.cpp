// Keys in the window: SDL's key events and the text that follows them, by
// the same cases as the page's (support/input_cases.h).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/pc/bios_keyboard.h"
#include "sdl_window_fixture.h"
#include "support/input_cases.h"

namespace {

using namespace input_cases;

class SdlKeysTest : public SdlWindowTest {};

TEST_F(SdlKeysTest, KeysTypeTheirBiosCodeWithTheirShiftFlags) {
  if (window_ == nullptr) return;
  PumpDisplay();
  for (const KeyCase& c : kKeyCases) {
    if (c.other_layout) continue;
    const uint16_t mod = (c.shift ? KMOD_LSHIFT : 0) | (c.ctrl ? KMOD_LCTRL : 0) | (c.alt ? KMOD_LALT : 0);
    SDL_Event key = KeyDown(static_cast<SDL_Scancode>(c.usage), mod);
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    if (c.text[0] != '\0' && !c.ctrl && !c.alt) {
      SDL_Event text{};
      text.type = SDL_TEXTINPUT;
      text.text.windowID = key.key.windowID;
      std::strcpy(text.text.text, c.text);
      ASSERT_EQ(SDL_PushEvent(&text), 1);
    }
    BiosSetShiftFlags(0x40);  // what no key leaves
    PumpDisplay();
    std::vector<uint16_t> keys;
    while (BiosKeyCount() > 0) keys.push_back(BiosReadKey());
    EXPECT_EQ(keys, c.key != 0 ? std::vector<uint16_t>{c.key} : std::vector<uint16_t>{}) << c.name;
    EXPECT_EQ(BiosShiftFlags(), c.flags) << c.name;
  }
}

}  // namespace

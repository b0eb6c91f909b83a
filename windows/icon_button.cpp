/*
 * Lays out and paints a button that shows an icon together with its caption. The constructor
 * enlarges the button where needed and fixes both positions once; DrawFace only adds those
 * offsets, so a later change of Width, Height or Caption does not move them.
 */
#include "windows/icon_button.h"

#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"
#include "windows/hot_letter.h"
#include "windows/icon_view.h"
#include "windows/relief.h"

IconButton::IconButton(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t command,
                       uint16_t shortcut_key, std::string_view caption, uint16_t icon_index,
                       bool vertical, uint16_t help_context)
    : Button(x, y, width, height, command, shortcut_key, caption, help_context),
      IconIndex(icon_index) {
  const int length = static_cast<int>(StrView(Caption).size());
  const auto at_least = [](int16_t& value, int minimum) {
    if (value < minimum) value = static_cast<int16_t>(minimum);
  };
  if (!vertical) {
    at_least(Height, 40);
    if (length > 0) {
      // The 40 is the icon's 32 pixels plus 4 on either side. With a CharWidth of 8, four letters
      // need a width of 72, and TextX becomes 52, midway between 32 and 72.
      at_least(Width, length * Settings.CharWidth + 40);
      IconX = 4;
    } else {
      at_least(Width, 40);
      IconX = static_cast<int16_t>((Width - 32) / 2);
    }
    IconY = static_cast<int16_t>((Height - 32) / 2);
    TextX = static_cast<int16_t>((Width + 32) / 2);
    TextY = static_cast<int16_t>(Height / 2);
  } else {
    at_least(Width, 40);
    IconX = static_cast<int16_t>((Width - 32) / 2);
    if (length == 0) {
      at_least(Height, 40);
      IconY = static_cast<int16_t>((Height - 32) / 2);
    } else {
      at_least(Height, 56);
      // Icon and caption are centred as one block of 42 pixels: at height 56 the icon starts at
      // row 7 and the caption is centred on row 46.
      IconY = static_cast<int16_t>((Height - 42) / 2);
    }
    TextX = static_cast<int16_t>(Width / 2);
    TextY = static_cast<int16_t>(Height - 10);
  }
}

void IconButton::DrawFace(bool raised) {
  HideMouse();
  SetViewportToBounds(this);
  DrawRelief(0, 0, Width, Height, Settings.ButtonFaceColor, raised);
  // A pressed face shifts icon and caption one pixel right and down.
  const int d = raised ? 0 : 1;
  if (IconIndex != 0) {
    // The icon file is read at every drawing of the face.
    auto* icon = new IconView(static_cast<int16_t>(OriginX + IconX + d),
                              static_cast<int16_t>(OriginY + IconY + d), IconIndex);
    icon->Draw();
    icon->Done(true);
  }
  // Set again because the caption needs button-relative coordinates, whatever viewport the icon's
  // drawing left.
  SetViewportToBounds(this);
  const std::string_view caption = StrView(Caption);
  if (!caption.empty()) {
    const bool disabled = (State & stDisabled) != 0;
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(CenterText, CenterText);
    SetColor(disabled ? Settings.ButtonDisabledColor : Settings.ButtonTextColor);
    OutTextXY(TextX + d, TextY + d, caption);
    const uint8_t hot = HotLetter(caption, HotCharPos);
    if (!disabled && hot != 0) {
      SetColor(Settings.ButtonHotKeyColor);
      const int length = static_cast<int>(caption.size());
      // Overprints one letter of the centred caption, counting 8 pixels per character: with four
      // letters and position 1 it is centred at TextX - 13.
      OutTextXY(TextX - 4 * length + 8 * HotCharPos - 5 + d, TextY + d,
                std::string_view(caption.data() + HotCharPos - 1, 1));
    }
  }
  ShowMouse();
}

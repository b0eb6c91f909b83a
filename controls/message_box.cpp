/*
 * Builds a dialog as a Window that is filled on construction. The requested buttons and the help
 * context are folded into one bit set, which decides both how wide the box must at least be and
 * which buttons go in. The bounds are therefore settled before the Window base is built; the icon,
 * the text and the button row are then laid out from the resulting Width and Height.
 */
#include "controls/message_box.h"

#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "windows/button.h"
#include "windows/icon_view.h"
#include "windows/static_text.h"

const char* const kMessageBoxTitles[6] = {"Attention!", "Erreur",   "Information",
                                         "Confirmer",  "Remarque", "A propos..."};

const MessageBoxButton kMessageBoxButtons[10] = {
    {"~Oui", cmdYes, 0},        {"~Non", cmdNo, 0},
    {"O~K", cmdOk, kbEnter},    {"~Annuler", cmdCancel, kbEsc},
    {"A~bandon", cmdAbort, 0},  {"~Reprise", cmdRetry, 0},
    {"~Ignore", cmdIgnore, 0},  {"~Nouveau", cmdNew, 0},
    {"~Modifie", cmdModify, 0}, {"Ai~de", cmdHelp, kbF1},
};

namespace {

constexpr uint16_t kAllButtons = 0x03FF;
constexpr uint8_t kTitleColor = 12;
constexpr int16_t kButtonWidth = 80;
constexpr int16_t kButtonHeight = 24;
constexpr int16_t kButtonPitch = 96;

// A help context brings the help button, or takes away one that was asked for.
uint16_t ButtonSet(uint16_t buttons, uint16_t help_context) {
  if (help_context != 0) buttons ^= mbHelp;
  return buttons & kAllButtons;
}

// Buttons are 80 pixels wide and start 96 apart, with no gap counted after the last one: three of
// them take 3 * 96 - 16 = 272.
int ButtonRow(uint16_t set) {
  int count = 0;
  for (int bit = 0; bit < 10; ++bit) count += (set >> bit) & 1;
  return kButtonPitch * count - 16;
}

struct Span {
  int16_t Left, Right;
};

// The box widened to hold the button row with 8 pixels on either side, around its
// centre when there is room on the left.
Span WidenedForButtons(int16_t x1, int16_t x2, uint16_t set) {
  // With x1 = 100, x2 = 300 and three buttons, needed is 100 + 272 + 16 = 388, so the box grows by
  // 44 on each side to 56..344 and keeps its centre at 200. When the shift would reach column 0 or
  // beyond, the left edge stays and the box grows to the right only.
  const int needed = x1 + ButtonRow(set) + 16;
  if (needed <= x2) return {x1, x2};
  const int shift = (needed - x2) / 2;
  const int left = shift < x1 ? x1 - shift : x1;
  return {static_cast<int16_t>(left), static_cast<int16_t>(left + ButtonRow(set) + 16)};
}

const char* TitleOfKind(uint16_t title_kind) {
  // Unknown kinds keep the title bar, with nothing written in it.
  return title_kind <= mtAbout ? kMessageBoxTitles[title_kind] : " ";
}

}  // namespace

MessageBox::MessageBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view text,
                       uint16_t title_kind, uint16_t buttons, uint16_t icon, uint16_t help_context)
    : Window(WidenedForButtons(x1, x2, ButtonSet(buttons, help_context)).Left, y1,
             WidenedForButtons(x1, x2, ButtonSet(buttons, help_context)).Right, y2,
             TitleOfKind(title_kind), kTitleColor, help_context) {
  const uint16_t set = ButtonSet(buttons, help_context);
  const int w = Width, h = Height;
  int16_t left_margin = 8;
  if (icon != 0) {
    left_margin = 48;
    Insert(new IconView(8, static_cast<int16_t>(h / 2 - 46), icon));
  }
  Insert(new StaticText(left_margin, 10,
                        static_cast<int16_t>((w - left_margin - 24) / Settings.CharWidth),
                        static_cast<int16_t>((h - 80) / Settings.LineHeight), text.substr(0, 255),
                        0));
  // Centres the row: in a box 336 wide two buttons take 176, so they start at (336 - 16 - 176) / 2
  // = 72 and at 168. They stand in bit order, whatever order the caller combined them in.
  int x = (w - 16 - ButtonRow(set)) / 2;
  for (int bit = 0; bit < 10; ++bit) {
    if (!((set >> bit) & 1)) continue;
    const MessageBoxButton& button = kMessageBoxButtons[bit];
    Insert(new Button(static_cast<int16_t>(x), static_cast<int16_t>(h - 65), kButtonWidth,
                      kButtonHeight, button.Command, button.ShortcutKey, button.Caption, 0));
    x += kButtonPitch;
  }
}

// The bounds are still widened for the buttons: three need 288 and fit in 336, four need 384 and
// make the box wider.
MessageBox::MessageBox(std::string_view text, uint16_t title_kind, uint16_t buttons, uint16_t icon,
                       uint16_t help_context)
    : MessageBox(
          static_cast<int16_t>((GetMaxX() - 336) / 2), static_cast<int16_t>((GetMaxY() - 138) / 2),
          static_cast<int16_t>((GetMaxX() + 336) / 2), static_cast<int16_t>((GetMaxY() + 138) / 2),
          text, title_kind, buttons, icon, help_context) {}

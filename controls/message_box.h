#pragma once
// A small dialog with a text, an optional icon, a title from a fixed list and a
// row of standard buttons chosen by a bit set; run with ExecView.
#include <cstdint>
#include <string_view>

#include "windows/window.h"

// Title kinds: the index into kMessageBoxTitles.
constexpr uint16_t mtWarning = 0;      // "Attention!"
constexpr uint16_t mtError = 1;        // "Erreur"
constexpr uint16_t mtInformation = 2;  // "Information"
constexpr uint16_t mtConfirm = 3;      // "Confirmer"
constexpr uint16_t mtRemark = 4;       // "Remarque"
constexpr uint16_t mtAbout = 5;        // "A propos..."

extern const char* const kMessageBoxTitles[6];  // by title kind

// Buttons: one bit each, by bit number into kMessageBoxButtons; a caller combines
// them into a set (mbYes | mbNo).
constexpr uint16_t mbYes = 0x0001;     // "~Oui"
constexpr uint16_t mbNo = 0x0002;      // "~Non"
constexpr uint16_t mbOk = 0x0004;      // "O~K"
constexpr uint16_t mbCancel = 0x0008;  // "~Annuler"
constexpr uint16_t mbAbort = 0x0010;   // "A~bandon"
constexpr uint16_t mbRetry = 0x0020;   // "~Reprise"
constexpr uint16_t mbIgnore = 0x0040;  // "~Ignore"
constexpr uint16_t mbNew = 0x0080;     // "~Nouveau"
constexpr uint16_t mbModify = 0x0100;  // "~Modifie"
constexpr uint16_t mbHelp = 0x0200;    // "Ai~de"; a help context toggles it

struct MessageBoxButton {
  const char* Caption;
  uint16_t Command;
  uint16_t ShortcutKey;
};
extern const MessageBoxButton kMessageBoxButtons[10];  // by bit number

class MessageBox : public Window {
 public:
  // text: code page 437, at most 255 characters.
  MessageBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view text,
             uint16_t title_kind, uint16_t buttons, uint16_t icon, uint16_t help_context);
  // Centred 336 x 138 on the screen.
  MessageBox(std::string_view text, uint16_t title_kind, uint16_t buttons, uint16_t icon,
             uint16_t help_context);
};

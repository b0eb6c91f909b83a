/*
 * Wraps a text into a fixed number of rows each time it is drawn, storing no line positions. Draw
 * walks through the text once, taking one line per row, and stops at Rows even if text remains.
 */
#include "windows/static_text.h"

#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"

namespace {
constexpr uint8_t kCentre = 3;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
}  // namespace

StaticText::StaticText(int16_t x, int16_t y, int16_t columns, int16_t rows,
                       std::string_view text, uint8_t text_color)
    : View(x, y, static_cast<int16_t>(Settings.CharWidth * columns),
           static_cast<int16_t>(Settings.LineHeight * rows), 0),
      Text(NewStr(text)),
      TextColor(text_color),
      Columns(columns),
      Rows(rows) {}

void StaticText::Done(bool release) {
  View::Done(false);
  DisposeStr(Text);
  if (release) delete this;
}

void StaticText::Draw() {
  BeginDraw(this);
  if (Text == nullptr) return;
  HideMouse();
  const std::string_view text = StrView(Text);
  const int n = static_cast<int>(text.size());
  // 1-based access, as the positions below are.
  const auto at = [&](int p) { return static_cast<uint8_t>(text[p - 1]); };
  SetColor(TextColor);
  SetTextStyle(DefaultFont, HorizDir, 1);
  // A negative count would put the split position before the line's start.
  const int columns = Columns > 0 ? Columns : 0;
  int p = 1;
  // Centring lasts over wrapped rows until a carriage return ends it.
  bool centred = false;
  for (int row = 0; row < Rows; ++row) {
    std::string_view line;
    if (p <= n) {
      if (at(p) == kCentre) {
        centred = true;
        ++p;
      }
      const int start = p;
      int last_break;
      do {
        // Remembers where the line ended before the next word was tried.
        last_break = p;
        while (p <= n && at(p) == ' ') ++p;
        while (p <= n && at(p) != ' ' && at(p) != kCarriageReturn) ++p;
      } while (p <= n && p < start + columns && at(p) != kCarriageReturn);
      // An overlong line goes back to the last word that fitted; a single word wider than the line
      // is cut at the column limit. With 10 columns, "hello big world" ends its first line after
      // "big", and the spaces that follow are skipped.
      if (p > start + columns) p = last_break > start ? last_break : start + columns;
      line = text.substr(start - 1, p - start);
      while (p <= n && at(p) == ' ') ++p;
    }
    const int y = Settings.LineHeight * row;
    if (centred) {
      SetTextJustify(CenterText, TopText);
      OutTextXY(Width / 2, y, line);
    } else {
      SetTextJustify(LeftText, TopText);
      OutTextXY(0, y, line);
    }
    if (p <= n && at(p) == kCarriageReturn) {
      centred = false;
      ++p;
      // A line feed counts only as part of the preceding carriage return, so the pair makes one
      // break.
      if (p <= n && at(p) == kLineFeed) ++p;
    }
  }
  ShowMouse();
}

/*
 * Implements a BGI-style drawing interface on a screen buffer that holds one colour index per
 * byte. InitGraph sizes the buffer, opens a display and resets the shared state g, which later
 * calls read for viewport, colours, write mode and text settings. Drawing calls turn viewport
 * coordinates into absolute ones, clip them to ClipArea, write pixels, mark the changed box and
 * then call RefreshDisplay. Failures are mostly reported through g.result, which stays set until
 * GraphResult reads it or another call overwrites it.
 */
#include "platform/graphics/graph.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "platform/graphics/font.h"
#include "platform/graphics/screen.h"

namespace {

// Drivers installed by name get numbers from here on, in the order of the table.
constexpr int kFirstUserDriver = 10;
constexpr int kMaxThickness = 5;
// PutImage operations beyond copy and XOR.
constexpr int OrPut = 2;
// AndPut keeps the colour bits set in both image and screen; NotPut stores the inverted image and
// ignores what was on the screen.
constexpr int AndPut = 3;
constexpr int NotPut = 4;

// The address of this array is the driver's identity: RegisterBGIdriver compares pointers, not the
// text.
const char kBuiltInDriver[] = "EGAVGA";

// An area with x1 > x2 or y1 > y2 is empty, and the clipping tests then let no pixel through.
struct Clip {
  int x1, y1, x2, y2;  // inclusive, absolute
};

// The settings of the one graphics session. The viewport is kept in absolute screen pixels.
struct GraphState {
  bool active = false;
  int result = grOk;
  ViewPortType view{0, 0, 0, 0, true};
  int color = 15;
  int fill_pattern = SolidFill;
  int fill_color = 15;
  uint8_t user_pattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int thickness = NormWidth;
  int write_mode = CopyPut;
  int text_h = LeftText, text_v = TopText;
  int text_size = 1;
  int cp_x = 0, cp_y = 0;  // current position, relative to the viewport
};

GraphState g;

// Must run after the screen has its new size, because the full-screen viewport is computed from
// it: 640 x 480 gives 0..639 by 0..479. The pending result survives the reset.
void ResetState() {
  const Screen& s = TheScreen();
  const int result = g.result;
  g = GraphState{};
  g.result = result;
  g.active = true;
  g.view = {0, 0, s.Width() - 1, s.Height() - 1, true};
}

// The area drawing may touch: the viewport when clipping, else the screen.
Clip ClipArea() {
  // A screen of size 0 x 0 gives x2 = y2 = -1, an empty area, so drawing without a graphics mode
  // touches no memory. A clipping viewport of columns 600..700 on a 640-pixel screen is cut to
  // 600..639.
  const Screen& s = TheScreen();
  Clip c{0, 0, s.Width() - 1, s.Height() - 1};
  if (g.view.Clip) {
    c.x1 = std::max(c.x1, g.view.x1);
    c.y1 = std::max(c.y1, g.view.y1);
    c.x2 = std::min(c.x2, g.view.x2);
    c.y2 = std::min(c.y2, g.view.y2);
  }
  return c;
}

// Keeps the low four bits, so colour 17 draws as 1.
uint8_t ColorIndex(int color) { return static_cast<uint8_t>(color & 0x0F); }

// A horizontal run of absolute pixels in the current write mode, clipped.
void Span(const Clip& c, int y, int x1, int x2, uint8_t color, int mode) {
  // Marks its own run as changed, so callers need no MarkDrawn. The ends must come in order: x1 >
  // x2 draws nothing.
  if (y < c.y1 || y > c.y2) return;
  x1 = std::max(x1, c.x1);
  x2 = std::min(x2, c.x2);
  if (x1 > x2) return;
  Screen& s = TheScreen();
  uint8_t* row = s.Row(y);
  if (mode == XORPut) {
    for (int x = x1; x <= x2; ++x) row[x] ^= color;
  } else {
    std::memset(row + x1, color, static_cast<size_t>(x2 - x1 + 1));
  }
  s.MarkChanged(x1, y, x2, y);
}

// Leaves the marking to the caller, which would otherwise do it for each single pixel.
void Plot(const Clip& c, int x, int y, uint8_t color, int mode) {
  if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2) return;
  Screen& s = TheScreen();
  uint8_t* p = s.Row(y) + x;
  *p = mode == XORPut ? static_cast<uint8_t>(*p ^ color) : color;
}

// Marks the area a drawing call may have written, within the clip area.
void MarkDrawn(const Clip& c, int x1, int y1, int x2, int y2) {
  TheScreen().MarkChanged(std::max(x1, c.x1), std::max(y1, c.y1), std::min(x2, c.x2), std::min(y2, c.y2));
}

// A thick line spreads over offsets Low()..High() of the thin one, across its
// direction; for an even width the extra pixel lies below (or to the right).
int Low() { return -(g.thickness - 1) / 2; }
// Thickness 4 gives offsets -1..2 and thickness 5 gives -2..2; the division in Low() rounds toward
// zero.
int High() { return g.thickness / 2; }

// Bresenham between absolute points, both ends included; every pixel once.
void DrawLine(int x1, int y1, int x2, int y2) {
  const Clip c = ClipArea();
  const uint8_t color = ColorIndex(g.color);
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool steep = dy > dx;  // thickness spreads across the main direction
  // Horizontal lines and single points are drawn as whole runs, one for each row of the thickness,
  // and Span does the marking.
  if (!steep && dy == 0) {
    for (int o = Low(); o <= High(); ++o) Span(c, y1 + o, std::min(x1, x2), std::max(x1, x2), color, g.write_mode);
    return;
  }
  // Plot marks nothing: the line's box, thickness included, is marked once.
  if (steep) MarkDrawn(c, std::min(x1, x2) + Low(), std::min(y1, y2), std::max(x1, x2) + High(), std::max(y1, y2));
  else MarkDrawn(c, std::min(x1, x2), std::min(y1, y2) + Low(), std::max(x1, x2), std::max(y1, y2) + High());
  // From (0,0) to (3,1), err starts at 2 and the loop plots (0,0), (1,0), (2,1) and (3,1).
  int err = dx - dy;
  int x = x1, y = y1;
  for (;;) {
    // The main direction advances on every step, so these cross strips do not overlap and XOR hits
    // each pixel once.
    for (int o = Low(); o <= High(); ++o) {
      if (steep) Plot(c, x + o, y, color, g.write_mode);
      else Plot(c, x, y + o, color, g.write_mode);
    }
    if (x == x2 && y == y2) break;
    // Both tests below must see the error from before this step, hence the copy; when both hold,
    // the step is diagonal.
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

// Bar passes screen coordinates, not ones relative to the bar, so the patterns of neighbouring
// bars line up.
bool PatternBit(int x, int y) {
  switch (g.fill_pattern) {
    case EmptyFill: return false;
    case UserFill: return (g.user_pattern[y & 7] & (0x80 >> (x & 7))) != 0;
    default: return true;  // solid, and the styles we do not draw
  }
}

// Stores the low 16 bits, low byte first, whatever the host's byte order.
void Store16(uint8_t* p, unsigned value) {
  p[0] = static_cast<uint8_t>(value & 0xFF);
  p[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

unsigned Load16(const uint8_t* p) { return p[0] | (p[1] << 8); }

// Rounds up to whole bytes: 8 pixels take 1 byte, 9 take 2.
int RowBytes(int width) { return (width + 7) / 8; }

}  // namespace

const void* BuiltInDriver() { return kBuiltInDriver; }

// Accepts just the pointer that BuiltInDriver returns; a copy of the same text is refused.
int RegisterBGIdriver(const void* driver) {
  if (driver != kBuiltInDriver) {
    g.result = grInvalidDriver;
    return grInvalidDriver;
  }
  return VGA;
}

// The returned number is what InitGraph takes as its driver: table index 2 becomes 12, and
// InitGraph subtracts the base again.
int InstallUserDriver(std::string_view name, void*) {
  const int index = FindDisplayDriver(name);
  if (index < 0) {
    g.result = grError;
    return grError;
  }
  return kFirstUserDriver + index;
}

// Nothing is probed; the answer is fixed.
void DetectGraph(int& driver, int& mode) {
  driver = VGA;
  mode = VGAHi;
}

void InitGraph(int& driver, int& mode, std::string_view) {
  // An earlier session ends before the arguments are checked, so a refused driver or mode leaves
  // no graphics active.
  if (g.active) CloseGraph();
  if (driver == Detect) DetectGraph(driver, mode);
  int index;
  int height;
  if (driver == VGA || driver == EGA) {
    index = FindDisplayDriver("WINDOW");
    // EGA stops at the 350-line mode; VGA also allows 480 lines.
    const int max_mode = driver == VGA ? VGAHi : VGAMed;
    if (mode < 0 || mode > max_mode) {
      g.result = grInvalidMode;
      return;
    }
  } else if (driver >= kFirstUserDriver) {
    index = driver - kFirstUserDriver;
    if (mode < 0 || mode > VGAHi) {
      g.result = grInvalidMode;
      return;
    }
  } else {
    g.result = grInvalidDriver;
    return;
  }
  height = mode == VGALo ? 200 : mode == VGAMed ? 350 : 480;
  Screen& s = TheScreen();
  // The buffer gets its size before the display opens; if opening fails it goes back to 0 x 0.
  s.Resize(640, height);
  if (index < 0 || !OpenDisplay(index, 640, height)) {
    s.Resize(0, 0);
    // An unknown display name and a display that would not open give different codes.
    g.result = index < 0 ? grInvalidDriver : grNotDetected;
    return;
  }
  g.result = grOk;
  ResetState();
}

// Reading clears the code, so a second call returns grOk; a caller that needs the value twice must
// keep it.
int GraphResult() {
  const int result = g.result;
  g.result = grOk;
  return result;
}

// Does nothing without an active session, so repeated calls are harmless. The display closes
// before its pixels are dropped.
void CloseGraph() {
  if (!g.active) return;
  CloseDisplay();
  g.active = false;
  TheScreen().Resize(0, 0);
}

bool GraphicsActive() { return g.active; }

// Gives -1 while no graphics mode is set, as the screen then has no width.
int GetMaxX() { return TheScreen().Width() - 1; }
int GetMaxY() { return TheScreen().Height() - 1; }
int GetMaxColor() { return 15; }

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  // Corners off the screen are kept: drawing is clipped to the screen as well.
  if (x1 > x2 || y1 > y2) {
    g.result = grError;
    return;
  }
  // The clip flag decides whether drawing stops at these corners; coordinates are relative to x1,
  // y1 either way.
  g.view = {x1, y1, x2, y2, clip};
  g.cp_x = g.cp_y = 0;
}

void GetViewSettings(ViewPortType& viewport) { viewport = g.view; }

void ClearViewPort() {
  const Screen& s = TheScreen();
  // The viewport bounds the clearing even when its clip flag is off, so ClipArea cannot be used
  // here.
  const Clip c{std::max(0, g.view.x1), std::max(0, g.view.y1), std::min(s.Width() - 1, g.view.x2),
               std::min(s.Height() - 1, g.view.y2)};
  for (int y = c.y1; y <= c.y2; ++y) Span(c, y, c.x1, c.x2, 0, CopyPut);
  g.cp_x = g.cp_y = 0;
  RefreshDisplay();
}

void SetColor(int color) { g.color = color & 0x0F; }
int GetColor() { return g.color; }

void SetFillStyle(int pattern, int color) {
  if (pattern < EmptyFill || pattern > UserFill) {
    g.result = grError;
    return;
  }
  g.fill_pattern = pattern;
  g.fill_color = color & 0x0F;
}

// Copies the eight rows, so the caller's array may go away afterwards.
void SetFillPattern(const uint8_t pattern[8], int color) {
  std::memcpy(g.user_pattern, pattern, sizeof g.user_pattern);
  g.fill_pattern = UserFill;
  g.fill_color = color & 0x0F;
}

// Returns the last user pattern, even while another fill style is selected.
void GetFillPattern(uint8_t pattern[8]) { std::memcpy(pattern, g.user_pattern, sizeof g.user_pattern); }

void GetFillSettings(FillSettingsType& fill) { fill = {g.fill_pattern, g.fill_color}; }

void SetLineStyle(int, unsigned, int thickness) {
  // Only solid lines are drawn; the thickness is what matters.
  if (thickness < 1 || thickness > kMaxThickness) {
    g.result = grError;
    return;
  }
  g.thickness = thickness;
}

// Any mode but XOR falls back to copying. The mode applies to lines and rectangles; PutImage takes
// its own operation.
void SetWriteMode(int mode) { g.write_mode = mode == XORPut ? XORPut : CopyPut; }

void PutPixel(int x, int y, int color) {
  const Clip c = ClipArea();
  x += g.view.x1;
  y += g.view.y1;
  // A single pixel is copied whatever the write mode, and Plot needs the MarkDrawn call after it.
  Plot(c, x, y, ColorIndex(color), CopyPut);
  MarkDrawn(c, x, y, x, y);
  RefreshDisplay();
}

int GetPixel(int x, int y) {
  const Screen& s = TheScreen();
  x += g.view.x1;
  y += g.view.y1;
  // The bounds are those of the screen, so pixels outside a clipping viewport can still be read.
  if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height()) return 0;
  return s.Pixel(x, y);
}

void Bar(int x1, int y1, int x2, int y2) {
  const Clip c = ClipArea();
  const int ax1 = g.view.x1 + std::min(x1, x2), ax2 = g.view.x1 + std::max(x1, x2);
  // Rows are clipped here to keep the loops short; columns are left to Span in the solid case.
  const int ay1 = std::max(c.y1, g.view.y1 + std::min(y1, y2));
  const int ay2 = std::min(c.y2, g.view.y1 + std::max(y1, y2));
  const uint8_t color = ColorIndex(g.fill_color);
  if (g.fill_pattern != UserFill) {
    // An empty fill paints colour 0 and does not leave the area as it was.
    const uint8_t solid = g.fill_pattern == EmptyFill ? 0 : color;
    for (int y = ay1; y <= ay2; ++y) Span(c, y, ax1, ax2, solid, CopyPut);
    RefreshDisplay();
    return;
  }
  // The pattern loop writes to the rows directly, without Span, so it has to clip the columns
  // itself.
  const int x_from = std::max(ax1, c.x1), x_to = std::min(ax2, c.x2);
  if (x_from > x_to) return;
  Screen& s = TheScreen();
  for (int y = ay1; y <= ay2; ++y) {
    // One row of the pattern repeats every eight columns, so its colours are worked out once: a
    // pattern byte AAh colours the even columns and sets the odd ones to 0.
    uint8_t colors[8];  // by x & 7
    for (int i = 0; i < 8; ++i) colors[i] = PatternBit(i, y) ? color : 0;
    uint8_t* row = s.Row(y);
    for (int x = x_from; x <= x_to; ++x) row[x] = colors[x & 7];
  }
  MarkDrawn(c, x_from, ay1, x_to, ay2);
  RefreshDisplay();
}

void Rectangle(int x1, int y1, int x2, int y2) {
  // The outline's pixels as one frame (each once, so that XOR works): the outer
  // box of the thick edges less the inner box they enclose.
  const Clip c = ClipArea();
  const uint8_t color = ColorIndex(g.color);
  const int lx = g.view.x1 + std::min(x1, x2), rx = g.view.x1 + std::max(x1, x2);
  const int ty = g.view.y1 + std::min(y1, y2), by = g.view.y1 + std::max(y1, y2);
  // With thickness 3 and edges at columns 10 and 20, the outer box spans 9..21 and the inner one
  // 12..18.
  const int ox1 = lx + Low(), ox2 = rx + High(), oy1 = ty + Low(), oy2 = by + High();
  const int ix1 = lx + High() + 1, ix2 = rx + Low() - 1, iy1 = ty + High() + 1, iy2 = by + Low() - 1;
  for (int y = oy1; y <= oy2; ++y) {
    // Without an inner column the two side edges meet or overlap; the row is then drawn as one run
    // so that XOR does not hit a pixel twice.
    if (y >= iy1 && y <= iy2 && ix1 <= ix2) {
      Span(c, y, ox1, ix1 - 1, color, g.write_mode);
      Span(c, y, ix2 + 1, ox2, color, g.write_mode);
    } else {
      Span(c, y, ox1, ox2, color, g.write_mode);
    }
  }
  RefreshDisplay();
}

void Line(int x1, int y1, int x2, int y2) {
  DrawLine(g.view.x1 + x1, g.view.y1 + y1, g.view.x1 + x2, g.view.y1 + y2);
  RefreshDisplay();
}

void MoveTo(int x, int y) {
  g.cp_x = x;
  g.cp_y = y;
}

void LineTo(int x, int y) {
  // Line takes viewport coordinates, as the current position does, and draws both ends, so joined
  // segments share a pixel.
  Line(g.cp_x, g.cp_y, x, y);
  MoveTo(x, y);
}

// The lower bound matters: OutTextXY divides by this size.
void SetTextStyle(int, int, int size) { g.text_size = std::clamp(size, 1, 10); }

void SetTextJustify(int horizontal, int vertical) {
  if (horizontal < LeftText || horizontal > RightText || vertical < BottomText || vertical > TopText) {
    g.result = grError;
    return;
  }
  g.text_h = horizontal;
  g.text_v = vertical;
}

// Each byte of the text is a code page 437 character. Only set glyph bits are written, so the
// background shows through; the write mode and the current position play no part.
void OutTextXY(int x, int y, std::string_view text) {
  const int cell = 8 * g.text_size;
  const int width = cell * static_cast<int>(text.size());
  // The reference point: left/centre/right, and the top, middle or bottom row
  // (the bottom one included) of the text.
  int left = g.view.x1 + x;
  // Three characters at size 2 are 48 pixels wide, so centring them on column 100 starts them at
  // 76.
  if (g.text_h == CenterText) left -= width / 2;
  else if (g.text_h == RightText) left -= width;
  int top = g.view.y1 + y;
  if (g.text_v == CenterText) top -= cell / 2;
  else if (g.text_v == BottomText) top -= cell - 1;
  const Clip c = ClipArea();
  if (top > c.y2 || top + cell - 1 < c.y1) return;
  const uint8_t color = ColorIndex(g.color);
  Screen& s = TheScreen();
  bool drawn = false;
  // Starts as an empty range, which the first drawn cell replaces through min and max.
  int drawn_x1 = c.x2 + 1, drawn_x2 = c.x1 - 1;  // columns of the cells drawn
  for (size_t i = 0; i < text.size(); ++i) {
    const int cx = left + static_cast<int>(i) * cell;
    // Cells run left to right, so the first one past the right edge ends the text, while those
    // left of the area are skipped.
    if (cx > c.x2) break;
    if (cx + cell - 1 < c.x1) continue;
    const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(text[i])];
    drawn_x1 = std::min(drawn_x1, cx);
    drawn_x2 = std::max(drawn_x2, cx + cell - 1);
    for (int row = 0; row < cell; ++row) {
      const int py = top + row;
      if (py < c.y1 || py > c.y2) continue;
      // Each glyph row repeats text_size times: at size 3, rows 0..2 read glyph row 0.
      const uint8_t bits = glyph[row / g.text_size];
      if (bits == 0) continue;
      uint8_t* line = s.Row(py);
      if (g.text_size == 1) {
        // The visible columns' bits, set pixel by set pixel.
        unsigned mask = bits;
        // A cell at column -3 with the edge at 0 shifts by 3 and keeps the right five bits.
        if (cx < c.x1) mask &= 0xFFu >> (c.x1 - cx);
        // A cell at 636 with the edge at 639 shifts by 4, leaving F0h, the left four columns.
        if (cx + 7 > c.x2) mask &= (0xFFu << (cx + 7 - c.x2)) & 0xFF;
        drawn = drawn || mask != 0;
        while (mask != 0) {
          // The mask is 32 bits wide with the glyph in the low eight, hence the 24: 40h has 25
          // leading zeros and gives column 1. The loop condition keeps zero, for which the builtin
          // is undefined, away from it.
          const int col = __builtin_clz(mask) - 24;
          line[cx + col] = color;
          mask &= ~(0x80u >> col);
        }
        continue;
      }
      for (int col = 0; col < cell; ++col) {
        const int px = cx + col;
        if (px < c.x1 || px > c.x2) continue;
        if (bits & (0x80 >> (col / g.text_size))) {
          line[px] = color;
          drawn = true;
        }
      }
    }
  }
  // Marks whole cells, but not when no pixel was set, as for blanks.
  if (drawn) MarkDrawn(c, drawn_x1, top, drawn_x2, top + cell - 1);
  RefreshDisplay();
}

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  const int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
  // A 10 x 2 image needs 2 bytes per plane row: 4 + 2 * 4 * 2 + 2 = 22 bytes.
  return 4 + static_cast<unsigned>(height) * 4 * static_cast<unsigned>(RowBytes(width)) + 2;
}

// Layout: width - 1 and height - 1 as little-endian words; per row the four bit
// planes (colour bit 0 first) of ceil(width / 8) bytes, most significant bit
// leftmost; 2 spare bytes. Pixels off the screen read as 0.
void GetImage(int x1, int y1, int x2, int y2, void* bitmap) {
  // The caller's buffer must hold at least ImageSize bytes for the same corners.
  auto* out = static_cast<uint8_t*>(bitmap);
  const int ax = g.view.x1 + std::min(x1, x2), ay = g.view.y1 + std::min(y1, y2);
  const int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
  const int bytes = RowBytes(width);
  Store16(out, static_cast<unsigned>(width - 1));
  Store16(out + 2, static_cast<unsigned>(height - 1));
  uint8_t* p = out + 4;
  // Clearing everything first lets the loop just set bits; rows and columns off the screen, and
  // the spare bytes, stay 0.
  std::memset(p, 0, static_cast<size_t>(height) * 4 * bytes + 2);
  const Screen& s = TheScreen();
  // A 20-pixel image starting at column 630 of a 640-pixel screen reads columns 0..9.
  const int from = std::max(0, -ax), to = std::min(width, s.Width() - ax);  // columns on screen
  for (int row = 0; row < height; ++row, p += 4 * bytes) {
    const int y = ay + row;
    if (y < 0 || y >= s.Height() || from >= to) continue;
    const uint8_t* src = s.Data() + static_cast<size_t>(y) * s.Width();
    for (int col = from; col < to; ++col) {
      const uint8_t pixel = src[ax + col];
      if (pixel == 0) continue;
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (col & 7));
      uint8_t* at = p + col / 8;
      // The planes of a row lie bytes apart: colour 5 sets its bit in planes 0 and 2.
      if (pixel & 1) at[0] |= bit;
      if (pixel & 2) at[bytes] |= bit;
      if (pixel & 4) at[2 * bytes] |= bit;
      if (pixel & 8) at[3 * bytes] |= bit;
    }
  }
}

void PutImage(int x, int y, const void* bitmap, int op) {
  const auto* in = static_cast<const uint8_t*>(bitmap);
  // The size comes from the image's own header, so bitmap must hold data in GetImage's layout.
  const int width = static_cast<int>(Load16(in)) + 1, height = static_cast<int>(Load16(in + 2)) + 1;
  const int bytes = RowBytes(width);
  const int ax = g.view.x1 + x, ay = g.view.y1 + y;
  const Clip c = ClipArea();
  // The visible columns are the same for each row, so they are computed once, with to exclusive.
  const int from = std::max(0, c.x1 - ax), to = std::min(width, c.x2 - ax + 1);
  if (from >= to) return;
  Screen& s = TheScreen();
  const uint8_t* p = in + 4;
  bool drawn = false;
  for (int row = 0; row < height; ++row, p += 4 * bytes) {
    const int py = ay + row;
    // The loop's increment still moves p past the skipped row, which keeps image and screen in
    // step.
    if (py < c.y1) continue;
    if (py > c.y2) break;
    uint8_t* dst = s.Row(py);
    for (int col = from; col < to; ++col) {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (col & 7));
      const uint8_t* at = p + col / 8;
      const uint8_t pixel = static_cast<uint8_t>(((at[0] & bit) ? 1 : 0) | ((at[bytes] & bit) ? 2 : 0) |
                                                 ((at[2 * bytes] & bit) ? 4 : 0) | ((at[3 * bytes] & bit) ? 8 : 0));
      uint8_t& d = dst[ax + col];
      switch (op) {
        // Putting the same image twice at one place with XOR restores what was there.
        case XORPut: d ^= pixel; break;
        case OrPut: d |= pixel; break;
        case AndPut: d &= pixel; break;
        // The mask keeps the result a four-bit colour: 5 becomes 10.
        case NotPut: d = static_cast<uint8_t>(~pixel & 0x0F); break;
        default: d = pixel; break;
      }
    }
    drawn = true;
  }
  if (drawn) MarkDrawn(c, ax + from, ay, ax + to - 1, ay + height - 1);
  RefreshDisplay();
}

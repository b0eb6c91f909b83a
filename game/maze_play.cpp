#include <algorithm>
#include <cmath>
#include <vector>

#include "app/application.h"
#include "app/screen_saver.h"
#include "app/utilities/utilities.h"
#include "controls/message_box.h"
#include "game/format_duration.h"
#include "game/maze.h"
#include "game/records.h"
#include "game/records_play.h"
#include "platform/display.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/clock.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"

namespace {

constexpr uint8_t kWallColor = 8;
constexpr uint8_t kShadowColor = 0;
constexpr uint8_t kPlayerColor = 14;
constexpr uint8_t kPathColor = 9;
constexpr uint8_t kFindMeColor = 0;  // the blink's other colour, and the exit's outline
constexpr int kFindMeBlinks = 6;
constexpr unsigned kFindMeMilliseconds = 1000;

// Rounded to the nearest integer, halves away from zero.
int R(double v) { return int(std::lround(v)); }

uint8_t FloorColor() { return uint8_t(Settings.WindowColor); }

// The colours of the 16 as the screen shows them, and how far apart two of them
// stand for the eye (the ratio of their relative luminances, 1 to 21).
constexpr uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

double Luminance(uint8_t color) {
  double sum = 0;
  const double weights[3] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; ++i) {
    const double c = ((kPalette[color & 15] >> (16 - 8 * i)) & 0xFF) / 255.0;
    sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}

double Contrast(uint8_t a, uint8_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

void Maze::UpdateEdges() {
  if (EdgesScaleX == ScaleX && EdgesScaleY == ScaleY && EdgesViewX == view_x_ && EdgesViewY == view_y_) return;
  for (int x = 1; x <= kGridColumns; ++x) {
    const double px = (x - 1 - view_x_) * ScaleX;
    EdgeLeft[x] = int16_t(R(px));
    EdgeRight[x] = int16_t(R(px + ScaleX));
  }
  for (int y = 1; y <= kGridRows; ++y) {
    const double py = (y - 1 - view_y_) * ScaleY;
    EdgeTop[y] = int16_t(R(py));
    EdgeBottom[y] = int16_t(R(py + ScaleY));
  }
  EdgesScaleX = ScaleX;
  EdgesScaleY = ScaleY;
  EdgesViewX = view_x_;
  EdgesViewY = view_y_;
}

void Maze::DrawSquare(int x, int y, uint8_t color) {
  UpdateEdges();
  HideMouse();
  SetViewportToBounds(this);
  SetFillStyle(SolidFill, color);
  if (x >= 1 && x <= kGridColumns && y >= 1 && y <= kGridRows) {
    Bar(EdgeLeft[x] + 1, EdgeTop[y] + 1, EdgeRight[x] - 1, EdgeBottom[y] - 1);
  } else {
    const double px = (x - 1 - view_x_) * ScaleX;
    const double py = (y - 1 - view_y_) * ScaleY;
    Bar(R(px) + 1, R(py) + 1, R(px + ScaleX) - 1, R(py + ScaleY) - 1);
  }
  ShowMouse();
}

Maze::~Maze() { ClearSwipeArea(this); }

void Maze::Draw() { Paint(false); }

void Maze::Paint(bool keep_path) {
  BeginDraw(this);
  UpdateEdges();
  // A swipe walks one square per square's worth of the finger's travel.
  SetSwipeArea(this, SwipeArea{OriginX, OriginY, Width, Height, ScaleX, ScaleY, false});
  HideMouse();
  SetViewportToBounds(this);
  SetFillStyle(SolidFill, FloorColor());
  Bar(0, 0, Width, Height);
  // The squares in the view: all of them, unless the loupe shows a part.
  const int last_x = std::min(2 * MazeWidth + 1, view_x_ + VisibleColumns() + 1);
  const int last_y = std::min(2 * MazeHeight + 1, view_y_ + VisibleRows() + 1);
  for (int x = view_x_ + 1; x <= last_x; ++x) {
    for (int y = view_y_ + 1; y <= last_y; ++y) {
      if (Square(x, y) == sqOpen) continue;
      SetFillStyle(SolidFill, kShadowColor);
      Bar(EdgeLeft[x] + 1, EdgeTop[y] + 1, EdgeRight[x], EdgeBottom[y]);
      SetFillStyle(SolidFill, kWallColor);
      Bar(EdgeLeft[x], EdgeTop[y], EdgeRight[x] - 1, EdgeBottom[y] - 1);
    }
  }
  ShowMouse();
  if (!keep_path) on_path_.reset();  // a repaint takes the solution away
  if (covered_) {
    HideMouse();
    SetFillStyle(SolidFill, kWallColor);
    Bar(0, 0, Width, Height);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(CenterText, CenterText);
    SetColor(15);
    OutTextXY(Width / 2, Height / 2, "Pause");
    ShowMouse();
    return;
  }
  if (trail_shown_) PaintLeftSquares();
  if (keep_path) {
    for (int x = view_x_ + 1; x <= last_x; ++x)
      for (int y = view_y_ + 1; y <= last_y; ++y)
        if (on_path_[Index(x, y)] && !(trail_shown_ && left_[Index(x, y)])) DrawSquare(x, y, kPathColor);
  }
  DrawSquare(PlayerX, PlayerY, kPlayerColor);
}

int Maze::VisibleColumns() const {
  return loupe_ && 2 * MazeWidth + 1 > kLoupeColumns ? kLoupeColumns : 2 * MazeWidth + 1;
}

int Maze::VisibleRows() const { return loupe_ && 2 * MazeHeight + 1 > kLoupeRows ? kLoupeRows : 2 * MazeHeight + 1; }

void Maze::SetScale() {
  ScaleX = (Width - 1) / double(VisibleColumns());
  ScaleY = (Height - 1) / double(VisibleRows());
  view_x_ = view_y_ = 0;
  FollowPlayer();
}

namespace {

// The first of `visible` squares shown out of `total` (0-based), moved as little as
// keeps the player a quarter of the view away from its edges, within the maze.
int Follow(int player, int first, int visible, int total) {
  if (visible >= total) return 0;
  const int margin = visible / 4;
  if (player - 1 - first < margin) first = player - 1 - margin;
  if (first + visible - player < margin) first = player + margin - visible;
  return std::clamp(first, 0, total - visible);
}

}  // namespace

bool Maze::FollowPlayer() {
  const int x = Follow(PlayerX, view_x_, VisibleColumns(), 2 * MazeWidth + 1);
  const int y = Follow(PlayerY, view_y_, VisibleRows(), 2 * MazeHeight + 1);
  if (x == view_x_ && y == view_y_) return false;
  view_x_ = x;
  view_y_ = y;
  return true;
}

void Maze::ShowLoupe(bool on) {
  if (on == loupe_) return;
  loupe_ = on;
  SetScale();
  if ((State & stExposed) && !covered_) Paint(true);
}

uint8_t Maze::TrailColor() {
  const uint8_t floor = uint8_t(FloorColor() & 15);
  const uint8_t used[] = {floor, kWallColor, kShadowColor, kPlayerColor, kPathColor};
  const uint8_t against[] = {floor, kWallColor, kPlayerColor, kPathColor};
  uint8_t best = 0;
  double best_contrast = -1;
  for (uint8_t color = 0; color < 16; ++color) {
    if (std::find(std::begin(used), std::end(used), color) != std::end(used)) continue;
    double least = 99;
    for (uint8_t other : against) least = std::min(least, Contrast(color, other));
    if (least > best_contrast) {
      best_contrast = least;
      best = color;
    }
  }
  return best;
}

uint8_t Maze::LeftColor(int x, int y) const {
  if (!trail_shown_ || !left_[Index(x, y)]) return FloorColor();
  return on_path_[Index(x, y)] ? kPathColor : TrailColor();
}

void Maze::PaintLeftSquares() {
  const uint8_t trail = TrailColor();
  for (int x = 1; x <= 2 * MazeWidth + 1; ++x)
    for (int y = 1; y <= 2 * MazeHeight + 1; ++y)
      if (left_[Index(x, y)] && !(x == PlayerX && y == PlayerY))
        DrawSquare(x, y, on_path_[Index(x, y)] ? kPathColor : trail);
}

void Maze::ShowTrail(bool on) {
  if (on == trail_shown_) return;
  trail_shown_ = on;
  if (!(State & stExposed) || covered_) return;
  if (on) {
    PaintLeftSquares();
    return;
  }
  // Off: the squares left are floor again, as the designed view paints them.
  for (int x = 1; x <= 2 * MazeWidth + 1; ++x)
    for (int y = 1; y <= 2 * MazeHeight + 1; ++y)
      if (left_[Index(x, y)] && !(x == PlayerX && y == PlayerY)) {
        on_path_[Index(x, y)] = false;
        DrawSquare(x, y, FloorColor());
      }
}

void Maze::Cover(bool covered) {
  if (covered == covered_) return;
  covered_ = covered;
  if (State & stExposed) Draw();
}

void Maze::FindMe() {
  if (covered_ || !(State & stExposed)) return;
  UpdateEdges();
  const int ex = 2 * MazeWidth + 1, ey = 2 * MazeHeight;
  // The outline stands a few pixels off the opening, so that it is seen even
  // where a square is two pixels wide; the pixels it covers come back after.
  const int margin = std::max(4, int(std::lround(std::max(ScaleX, ScaleY))));
  const int x1 = std::max(0, EdgeLeft[ex] - margin), y1 = std::max(0, EdgeTop[ey] - margin);
  const int x2 = std::min<int>(Width, EdgeRight[ex] - 1 + margin);
  const int y2 = std::min<int>(Height, EdgeBottom[ey] - 1 + margin);
  // The loupe may show no part of the opening: then only the player blinks.
  const bool outlined = x1 <= x2 && y1 <= y2;
  std::vector<uint8_t> under;
  HideMouse();
  SetViewportToBounds(this);
  if (outlined) {
    under.resize(ImageSize(x1, y1, x2, y2));
    GetImage(x1, y1, x2, y2, under.data());
    SetLineStyle(SolidLn, 0, NormWidth);
    SetColor(kFindMeColor);
    Rectangle(x1, y1, x2, y2);
    Rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  }
  ShowMouse();
  for (int blink = 0; blink < 2 * kFindMeBlinks; ++blink) {
    DrawSquare(PlayerX, PlayerY, blink % 2 == 0 ? kFindMeColor : kPlayerColor);
    Delay(kFindMeMilliseconds / (2 * kFindMeBlinks));
  }
  if (outlined) {
    HideMouse();
    SetViewportToBounds(this);
    PutImage(x1, y1, under.data(), CopyPut);
    ShowMouse();
  }
  DrawSquare(PlayerX, PlayerY, kPlayerColor);
}

void Maze::MovePlayer(int x, int y) {
  left_[Index(PlayerX, PlayerY)] = true;
  DrawSquare(PlayerX, PlayerY, LeftColor(PlayerX, PlayerY));
  if (!trail_shown_) on_path_[Index(PlayerX, PlayerY)] = false;
  PlayerX = int16_t(x);
  PlayerY = int16_t(y);
  // The loupe moves by whole squares when the player nears its edge.
  if (FollowPlayer()) {
    Paint(true);
    return;
  }
  DrawSquare(PlayerX, PlayerY, kPlayerColor);
}

void Maze::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.Kind != evKey) return;
  int dx = 0, dy = 0;
  switch (event.KeyCode) {
    case kbRight: dx = 1; break;
    case kbLeft: dx = -1; break;
    case kbUp: dy = -1; break;
    case kbDown: dy = 1; break;
    default: return;
  }
  ClearEvent(event);
  if (BiosShiftFlags() & (kShiftLeft | kShiftRight)) {
    RunToJunction(dx, dy);
  } else if (Square(PlayerX + dx, PlayerY + dy) == sqOpen) {
    MovePlayer(PlayerX + dx, PlayerY + dy);
  }
  if (AtExit()) Win();
}

void Maze::RunToJunction(int dx, int dy) {
  while (Square(PlayerX + dx, PlayerY + dy) == sqOpen) {
    MovePlayer(PlayerX + dx, PlayerY + dy);
    if (AtExit()) return;
    // The ways on from here, the one back left out: one straight on walks on.
    int ways = 0;
    bool straight = false;
    for (int d = 0; d < 4; ++d) {
      const int sx = DirectionX(d), sy = DirectionY(d);
      if ((sx == -dx && sy == -dy) || Square(PlayerX + sx, PlayerY + sy) != sqOpen) continue;
      ++ways;
      straight = straight || (sx == dx && sy == dy);
    }
    if (ways != 1 || !straight) return;
    // Each step is seen, at the pace of a held direction; a key stops the walk.
    Delay(InputRepeatDelay());
    if (BiosKeyWaiting()) {
      BiosReadKey();
      return;
    }
  }
}

void Maze::Win() {
  Won = true;
  const int32_t now = Now();
  Clock.Stop(now);
  SignalTone();
  const int32_t seconds = Clock.Seconds(now);
  const bool record = NoteWin(*this, seconds);
  const std::string text = std::string("\r\r\x03") + "Bravo, vous avez résolu le labyringhthe en "_cp +
                           FormatDuration(seconds) + ". On continue ?";
  const uint16_t answer = ExecView(new MessageBox(text, mtInformation, mbYes | mbNo, 0, 13), nullptr);
  if (record) StartRecordNews(Now());
  if (answer == cmdYes) {
    Generate();
    Draw();
  } else {
    MovePlayer(2, 2);
    Clock.Resume();
  }
}

void Maze::Solve() {
  // The way drawn as the search goes: light blue on, the floor (or the trail)
  // back where a dead end is taken back.
  class SolutionPainter : public SolveObserver {
   public:
    explicit SolutionPainter(Maze& maze) : maze_(maze) {}
    void OnPath(int x, int y) override {
      maze_.on_path_[Index(x, y)] = true;
      maze_.DrawSquare(x, y, kPathColor);
    }
    void OffPath(int x, int y) override {
      maze_.on_path_[Index(x, y)] = false;
      maze_.DrawSquare(x, y, maze_.LeftColor(x, y));
    }

   private:
    Maze& maze_;
  };
  SolutionShown = true;  // a win of this maze is no record
  DrawSquare(PlayerX, PlayerY, FloorColor());
  HideMouse();
  SolutionPainter painter(*this);
  MazeGrid::Solve(painter);
  DrawSquare(PlayerX, PlayerY, kPlayerColor);
  ShowMouse();
}

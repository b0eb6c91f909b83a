#include <cmath>

#include "app/application.h"
#include "app/screen_saver.h"
#include "app/utilities.h"
#include "controls/message_box.h"
#include "game/format_duration.h"
#include "game/maze.h"
#include "platform/displays/swipe_area.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "settings/settings_record.h"
#include "views/mouse.h"

namespace {

constexpr uint8_t WallColor = 8;
constexpr uint8_t ShadowColor = 0;
constexpr uint8_t PlayerColor = 14;
constexpr uint8_t PathColor = 9;

// Rounded to the nearest integer, halves away from zero.
int R(double v) { return int(std::lround(v)); }

uint8_t FloorColor() { return uint8_t(Settings.WindowColor); }

}  // namespace

void Maze::UpdateEdges() {
  if (EdgesScaleX == ScaleX && EdgesScaleY == ScaleY) return;
  for (int x = 1; x <= GridColumns; ++x) {
    const double px = (x - 1) * ScaleX;
    EdgeLeft[x] = int16_t(R(px));
    EdgeRight[x] = int16_t(R(px + ScaleX));
  }
  for (int y = 1; y <= GridRows; ++y) {
    const double py = (y - 1) * ScaleY;
    EdgeTop[y] = int16_t(R(py));
    EdgeBottom[y] = int16_t(R(py + ScaleY));
  }
  EdgesScaleX = ScaleX;
  EdgesScaleY = ScaleY;
}

void Maze::DrawSquare(int x, int y, uint8_t color) {
  UpdateEdges();
  HideMouse();
  SetViewportToBounds(this);
  SetFillStyle(SolidFill, color);
  if (x >= 1 && x <= GridColumns && y >= 1 && y <= GridRows) {
    Bar(EdgeLeft[x] + 1, EdgeTop[y] + 1, EdgeRight[x] - 1, EdgeBottom[y] - 1);
  } else {
    const double px = (x - 1) * ScaleX;
    const double py = (y - 1) * ScaleY;
    Bar(R(px) + 1, R(py) + 1, R(px + ScaleX) - 1, R(py + ScaleY) - 1);
  }
  ShowMouse();
}

Maze::~Maze() { ClearSwipeArea(this); }

void Maze::Draw() {
  BeginDraw(this);
  UpdateEdges();
  // A swipe walks one square per square's worth of the finger's travel.
  SetSwipeArea(this, SwipeArea{OriginX, OriginY, Width, Height, ScaleX, ScaleY, false});
  HideMouse();
  SetViewportToBounds(this);
  SetFillStyle(SolidFill, FloorColor());
  Bar(0, 0, Width, Height);
  for (int x = 1; x <= 2 * MazeWidth + 1; ++x) {
    for (int y = 1; y <= 2 * MazeHeight + 1; ++y) {
      if (Square(x, y) == sqOpen) continue;
      SetFillStyle(SolidFill, ShadowColor);
      Bar(EdgeLeft[x] + 1, EdgeTop[y] + 1, EdgeRight[x], EdgeBottom[y]);
      SetFillStyle(SolidFill, WallColor);
      Bar(EdgeLeft[x], EdgeTop[y], EdgeRight[x] - 1, EdgeBottom[y] - 1);
    }
  }
  ShowMouse();
  DrawSquare(PlayerX, PlayerY, PlayerColor);
}

void Maze::MovePlayer(int x, int y) {
  DrawSquare(PlayerX, PlayerY, FloorColor());
  PlayerX = int16_t(x);
  PlayerY = int16_t(y);
  DrawSquare(PlayerX, PlayerY, PlayerColor);
}

void Maze::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.Kind != evKey) return;
  int x = PlayerX, y = PlayerY;
  switch (event.KeyCode) {
    case kbRight: ++x; break;
    case kbLeft: --x; break;
    case kbUp: --y; break;
    case kbDown: ++y; break;
    default: return;
  }
  if (Square(x, y) == sqOpen) MovePlayer(x, y);
  ClearEvent(event);
  if (PlayerX == 2 * MazeWidth + 1 && PlayerY == 2 * MazeHeight) Win();
}

void Maze::Win() {
  Clock.Stop(Now());
  SignalTone();
  const std::string text = std::string("\r\r\x03") + "Bravo, vous avez résolu le labyringhthe en "_cp +
                           FormatDuration(Now() - StartTime) + ". On continue ?";
  const uint16_t answer = ExecView(new MessageBox(text, 2, 0x0003, 0, 13), nullptr);
  if (answer == cmdYes) {
    Generate();
    Draw();
  } else {
    MovePlayer(2, 2);
    Clock.Resume();
  }
}

void Maze::Solve() {
  auto* top = new SolveNode{nullptr, 1, 1, 0};
  int x = 1, y = 1, d = 0;
  Cell(1, 1) = sqLeft;
  DrawSquare(PlayerX, PlayerY, FloorColor());
  HideMouse();
  while (!(x == MazeWidth && y == MazeHeight)) {
    while (d < 4 && Blocked(d, x, y)) ++d;
    if (d == 4) {
      // Dead end: step back to the node below and paint the way back.
      SolveNode* below = top->Below;
      d = below->D;
      x = below->X;
      y = below->Y;
      const int dx = DirectionX(d), dy = DirectionY(d);
      DrawSquare(2 * x + dx, 2 * y + dy, FloorColor());
      DrawSquare(2 * (x + dx), 2 * (y + dy), FloorColor());
      delete top;
      top = below;
      ++d;
    } else {
      top->D = int16_t(d);
      const int dx = DirectionX(d), dy = DirectionY(d);
      DrawSquare(2 * x + dx, 2 * y + dy, PathColor);
      x += dx;
      y += dy;
      Cell(x, y) = sqLeft;
      DrawSquare(2 * x, 2 * y, PathColor);
      top = new SolveNode{top, int16_t(x), int16_t(y), 0};
      d = 0;
    }
  }
  while (top != nullptr) {
    SolveNode* below = top->Below;
    delete top;
    top = below;
  }
  for (int cy = 1; cy <= MazeHeight; ++cy)
    for (int cx = 1; cx <= MazeWidth; ++cx)
      if (Cell(cx, cy) == sqLeft) Cell(cx, cy) = sqOpen;
  DrawSquare(PlayerX, PlayerY, PlayerColor);
  ShowMouse();
}

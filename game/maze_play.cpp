#include <cmath>

#include "app/application.h"
#include "app/screen_saver.h"
#include "app/utilities.h"
#include "controls/message_box.h"
#include "game/format_duration.h"
#include "game/maze.h"
#include "platform/display.h"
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
  const int32_t now = Now();
  Clock.Stop(now);
  SignalTone();
  const std::string text = std::string("\r\r\x03") + "Bravo, vous avez résolu le labyringhthe en "_cp +
                           FormatDuration(Clock.Seconds(now)) + ". On continue ?";
  const uint16_t answer = ExecView(new MessageBox(text, 2, 0x0003, 0, 13), nullptr);
  if (answer == cmdYes) {
    Generate();
    Draw();
  } else {
    MovePlayer(2, 2);
    Clock.Resume();
  }
}

namespace {

// The way drawn as the search goes: light blue on, the floor back where a dead
// end is taken back.
class SolutionPainter : public SolveObserver {
 public:
  explicit SolutionPainter(Maze& maze) : maze_(maze) {}
  void OnPath(int x, int y) override { maze_.DrawSquare(x, y, PathColor); }
  void OffPath(int x, int y) override { maze_.DrawSquare(x, y, FloorColor()); }

 private:
  Maze& maze_;
};

}  // namespace

void Maze::Solve() {
  DrawSquare(PlayerX, PlayerY, FloorColor());
  HideMouse();
  SolutionPainter painter(*this);
  MazeGrid::Solve(painter);
  DrawSquare(PlayerX, PlayerY, PlayerColor);
  ShowMouse();
}

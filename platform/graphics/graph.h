#pragma once
// The graphics device: a 16-colour indexed screen with the drawing calls of the
// BGI library, implemented over our own frame buffer (screen.h). Coordinates are
// relative to the current viewport, whose corners are inclusive.
#include <cstdint>
#include <string_view>

// Drivers and modes.
constexpr int Detect = 0;
constexpr int EGA = 3;
constexpr int VGA = 9;
constexpr int VGALo = 0;   // 640 x 200
constexpr int VGAMed = 1;  // 640 x 350
constexpr int VGAHi = 2;   // 640 x 480

// GraphResult codes.
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grFileNotFound = -3;
constexpr int grInvalidDriver = -4;
constexpr int grInvalidMode = -10;
constexpr int grError = -11;

// Line styles and thicknesses.
constexpr int SolidLn = 0;
constexpr int NormWidth = 1;
constexpr int ThickWidth = 3;

// Fill styles.
constexpr int EmptyFill = 0;
constexpr int SolidFill = 1;
constexpr int UserFill = 12;

// Write modes for lines and rectangles, and PutImage operations.
constexpr int CopyPut = 0;
constexpr int XORPut = 1;
constexpr int NormalPut = CopyPut;

// Text.
constexpr int DefaultFont = 0;
constexpr int HorizDir = 0;
constexpr int LeftText = 0;
constexpr int CenterText = 1;
constexpr int RightText = 2;
constexpr int BottomText = 0;
constexpr int TopText = 2;

struct ViewPortType {
  int x1, y1, x2, y2;
  bool Clip;
};

struct FillSettingsType {
  int Pattern;
  int Color;
};

// The built-in display driver, for RegisterBGIdriver.
const void* BuiltInDriver();

int RegisterBGIdriver(const void* driver);
// Installs a display driver by name (case-insensitive, ".BGI" optional): "HEADLESS"
// or "WINDOW". Returns its driver number, or grError (-11) for an unknown name.
int InstallUserDriver(std::string_view name, void* detect);
void DetectGraph(int& driver, int& mode);
void InitGraph(int& driver, int& mode, std::string_view path);
int GraphResult();
void CloseGraph();
bool GraphicsActive();

int GetMaxX();
int GetMaxY();
int GetMaxColor();

void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void GetViewSettings(ViewPortType& viewport);
void ClearViewPort();

void SetColor(int color);
int GetColor();
void SetFillStyle(int pattern, int color);
void SetFillPattern(const uint8_t pattern[8], int color);
void GetFillPattern(uint8_t pattern[8]);
void GetFillSettings(FillSettingsType& fill);
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetWriteMode(int mode);

void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);
void Bar(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Line(int x1, int y1, int x2, int y2);
void MoveTo(int x, int y);
void LineTo(int x, int y);

void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horizontal, int vertical);
// Draws code page 437 bytes in the 8 x 8 font, clipped per pixel.
void OutTextXY(int x, int y, std::string_view text);

unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* bitmap);
void PutImage(int x, int y, const void* bitmap, int op);

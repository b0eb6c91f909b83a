#pragma once
// How every display puts the width x height picture into its output area: the
// aspect kept, as large as fits, centred (the rest is letterbox). Where a whole
// factor fills that area (or whole factors were asked for) pixels are copied;
// otherwise a sharp scale: the area average of the picture copied up by the
// smallest whole factor at or above the target (the same as averaging the
// picture's own pixels over each output pixel), so a stroke one pixel wide stays
// visible at any size. Only changed areas need scaling; the pointer maps back
// through the same numbers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/screen.h"

// QZLABY_SCALE in the environment: "fill" (the default) or "whole".
enum class ScaleMode { kFill, kWhole };
// "whole" gives kWhole; anything else (nullptr included) kFill.
ScaleMode ScaleModeFromName(const char* name);
ScaleMode ScaleModeFromEnvironment();

// A rectangle in output pixels (the window's or the canvas's); rectangles of
// the picture itself are ScreenRects, in screen pixels.
struct OutputRect {
  int x, y, w, h;
};

// The largest rectangle with the picture's aspect in out_w x out_h, centred.
OutputRect FitPicture(int out_w, int out_h, int width, int height);
// The largest whole factor (at least 1) at which width x height fits in the area.
int FittingScale(int area_w, int area_h, int width, int height);
// Where the picture goes for the mode: kFill fills FitPicture's rectangle;
// kWhole takes the largest whole factor that fits, or FitPicture's rectangle in
// an output smaller than the picture.
OutputRect PlacePicture(int out_w, int out_h, int width, int height, ScaleMode mode);
// The same at whole factors (kWhole).
OutputRect PlacePicture(int out_w, int out_h, int width, int height);
// A position in the output to the picture pixel under it (the one that holds the
// output pixel's centre), clamped to the picture.
void OutputToScreen(const OutputRect& picture, int width, int height, int out_x, int out_y, int& x, int& y);

// How output pixels are stored: 0x00RRGGBB (SDL's RGB888 / ARGB8888) or the
// bytes R, G, B, 255 in memory (a canvas's image data).
enum class PixelOrder { kXrgb, kRgba };

// One placement of the picture, with the weights worked out once.
class Scaler {
 public:
  // For a width x height picture at rect (output pixels, rect.w and rect.h > 0).
  void Plan(int width, int height, const OutputRect& rect);
  const OutputRect& Rect() const { return rect_; }
  // Whether pixels are copied (rect is a whole multiple of the picture).
  bool Whole() const { return whole_ > 0; }
  // The whole factor: the exact one when Whole(), else the smallest one at or
  // above the target.
  int Factor() const { return factor_; }
  // The output pixels (absolute, inside Rect()) that an area of the picture
  // reaches; empty (w or h 0) when nothing is planned.
  OutputRect ScreenToOutput(const ScreenRect& area) const;
  // Writes ScreenToOutput(area) from picture (0xRRGGBB, width x height). out points
  // at output pixel (0, 0); pitch is in bytes.
  void Scale(const uint32_t* picture, const ScreenRect& area, uint8_t* out, size_t pitch, PixelOrder order) const;
  // The same from a picture of colour codes, colours[code] being 0xRRGGBB.
  void Scale(const uint8_t* picture, const uint32_t* colours, const ScreenRect& area, uint8_t* out, size_t pitch,
             PixelOrder order) const;
  // The free OutputToScreen through this placement.
  void OutputToScreen(int out_x, int out_y, int& x, int& y) const;

 private:
  // The picture pixels that one output column or row averages, with weights
  // summing to the axis's total.
  struct Taps {
    int first;   // first picture pixel
    int count;   // how many from there
    int weight;  // index of the first weight in weights_
  };
  void PlanAxis(int size, int out, std::vector<Taps>& taps, uint32_t& total);
  // The sharp scale with the three channels side by side in one word, when
  // every sum fits 21 bits (small weight totals, as the usual sizes give).
  // Both over a picture of pixels P, whose 0xRRGGBB colour(p) gives.
  template <typename P, typename Colour>
  void ScaleAny(const P* picture, Colour colour, const ScreenRect& area, uint8_t* out, size_t pitch,
                PixelOrder order) const;
  template <typename P, typename Colour>
  void ScalePacked(const P* picture, Colour colour, const OutputRect& o, uint8_t* out, size_t pitch,
                   PixelOrder order) const;

  int width_ = 0, height_ = 0;
  OutputRect rect_{0, 0, 0, 0};
  int whole_ = 0;  // the factor when pixels are copied, else 0
  int factor_ = 1;
  std::vector<Taps> columns_, rows_;
  std::vector<uint32_t> weights_;
  uint32_t total_x_ = 1, total_y_ = 1;
  // x / (total_x_ * total_y_) as (x * magic_) >> shift_, exact for every sum.
  uint64_t magic_ = 1;
  int shift_ = 0;
  // For the packed scale: each channel's sum to its value, and the rows of
  // horizontal sums it keeps while it goes down the output (scratch).
  bool packed_ = false;
  std::vector<uint8_t> divide_;
  mutable std::vector<uint64_t> sums_, expanded_;
  mutable std::vector<int> sum_rows_;
};

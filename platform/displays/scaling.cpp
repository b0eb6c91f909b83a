/*
 * Works out where the picture sits in an output area and writes parts of it there, scaled.
 * PlacePicture picks the rectangle; Scaler::Plan stores the weights for it and must run before
 * Scale, and again when the picture size or the rectangle changes. Both Scale overloads meet in
 * ScaleAny, which goes one of three ways: block copies at a whole factor, packed sums with a table
 * lookup while the weight totals are small, or separate sums divided by multiply and shift.
 * ScreenToOutput bounds what is written, and OutputToScreen maps positions back.
 */
#include "platform/displays/scaling.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string_view>
#include <type_traits>

namespace {

// For kRgba red and blue change places and alpha is set: 0x112233 becomes 0xFF332211, which lies
// in memory as 11 22 33 FF.
uint32_t Stored(uint32_t rgb, PixelOrder order) {
  if (order == PixelOrder::kXrgb) return rgb;
  // R, G, B, 255 in memory on a little-endian machine.
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// The packed scale keeps red, green and blue in 21-bit lanes of one word.
constexpr int kLane = 21;
// A channel's weighted sum must fit its lane, or it would carry into the next channel.
constexpr uint64_t kLaneMask = (uint64_t{1} << kLane) - 1;
constexpr uint64_t kLaneLimit = kLaneMask;
// Sums up to this many map to values through a table.
constexpr uint64_t kDivideTableLimit = 1 << 16;

// Red lands at bit 42, green at bit 21 and blue at bit 0, so one multiplication by a weight scales
// all three at once.
uint64_t Expanded(uint32_t v) {
  return (uint64_t{(v >> 16) & 0xFF} << (2 * kLane)) | (uint64_t{(v >> 8) & 0xFF} << kLane) | (v & 0xFF);
}

// Floor of a / b for b > 0 and any sign of a.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// The null test must come first: a string_view cannot be built from a null pointer, and getenv
// returns null for an unset variable.
ScaleMode ScaleModeFromName(const char* name) {
  return name != nullptr && std::string_view(name) == "whole" ? ScaleMode::kWhole : ScaleMode::kFill;
}

ScaleMode ScaleModeFromEnvironment() { return ScaleModeFromName(std::getenv("QZLABY_SCALE")); }

// For 320 x 200 in 1000 x 700, 1000 * 200 is at most 700 * 320, so the width limits: the result is
// 1000 x 625 at (0, 37). An empty output or picture gives an empty rectangle.
OutputRect FitPicture(int out_w, int out_h, int width, int height) {
  if (out_w <= 0 || out_h <= 0 || width <= 0 || height <= 0) return {0, 0, 0, 0};
  OutputRect r{};
  // Compare out_w / out_h with width / height without rounding.
  if (static_cast<int64_t>(out_w) * height <= static_cast<int64_t>(out_h) * width) {
    r.w = out_w;
    r.h = static_cast<int>(static_cast<int64_t>(out_w) * height / width);
  } else {
    r.h = out_h;
    r.w = static_cast<int>(static_cast<int64_t>(out_h) * width / height);
  }
  // The division can round a side down to 0 in a very narrow output: 320 x 200 in 1 x 10 gives a
  // height of 200 / 320 = 0, raised to 1 here.
  r.w = std::max(r.w, 1);
  r.h = std::max(r.h, 1);
  r.x = (out_w - r.w) / 2;
  r.y = (out_h - r.h) / 2;
  return r;
}

int FittingScale(int area_w, int area_h, int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  return std::max(1, std::min(area_w / width, area_h / height));
}

OutputRect PlacePicture(int out_w, int out_h, int width, int height, ScaleMode mode) {
  // An output smaller than the picture must leave here, because FittingScale never goes below 1
  // and the picture would stick out.
  if (mode == ScaleMode::kFill || width <= 0 || height <= 0 || out_w < width || out_h < height) {
    return FitPicture(out_w, out_h, width, height);
  }
  // For 320 x 200 in 1000 x 700 both sides allow 3, giving 960 x 600 at (20, 50).
  const int scale = FittingScale(out_w, out_h, width, height);
  return {(out_w - width * scale) / 2, (out_h - height * scale) / 2, width * scale, height * scale};
}

OutputRect PlacePicture(int out_w, int out_h, int width, int height) {
  return PlacePicture(out_w, out_h, width, height, ScaleMode::kWhole);
}

// Positions are doubled to keep the half pixel in whole numbers. With a 320 wide picture at x 20,
// 960 wide, output 25 gives (2 * 5 + 1) * 320 / 1920 = 1.
void OutputToScreen(const OutputRect& picture, int width, int height, int out_x, int out_y, int& x, int& y) {
  if (picture.w <= 0 || picture.h <= 0 || width <= 0 || height <= 0) {
    x = y = 0;
    return;
  }
  // The centre of output pixel o lies at o + 1/2; floor division, so that the
  // letterbox left of or above the picture gives a negative pixel (clamped to 0).
  x = static_cast<int>(FloorDiv((2 * static_cast<int64_t>(out_x - picture.x) + 1) * width, 2 * int64_t{picture.w}));
  y = static_cast<int>(FloorDiv((2 * static_cast<int64_t>(out_y - picture.y) + 1) * height, 2 * int64_t{picture.h}));
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
}

// Output pixel o covers [o * size, (o + 1) * size) and picture pixel c covers
// [c * out, (c + 1) * out), both divided by their common divisor: the weight of
// c in o is the overlap, and the weights of o sum to size / divisor.
void Scaler::PlanAxis(int size, int out, std::vector<Taps>& taps, uint32_t& total) {
  // For size 320 and out 1000 the divisor is 40, so step is 8 and unit 25. Output pixel 3 covers
  // 24 to 32: it overlaps picture pixel 0 by 1 and pixel 1 by 7, together 8.
  const int64_t g = std::gcd(size, out);
  const int64_t step = size / g, unit = out / g;
  total = static_cast<uint32_t>(step);
  taps.assign(static_cast<size_t>(out), Taps{});
  for (int o = 0; o < out; ++o) {
    const int64_t begin = o * step, end = begin + step;
    Taps& t = taps[static_cast<size_t>(o)];
    t.first = static_cast<int>(begin / unit);
    t.count = 0;
    // An index rather than a pointer, since weights_ may move as it grows; both axes append to the
    // same vector.
    t.weight = static_cast<int>(weights_.size());
    for (int64_t c = t.first; c * unit < end && c < size; ++c) {
      const int64_t overlap = std::min(end, (c + 1) * unit) - std::max(begin, c * unit);
      weights_.push_back(static_cast<uint32_t>(overlap));
      ++t.count;
    }
  }
}

void Scaler::Plan(int width, int height, const OutputRect& rect) {
  width_ = width;
  height_ = height;
  rect_ = rect;
  columns_.clear();
  rows_.clear();
  weights_.clear();
  whole_ = 0;
  factor_ = 1;
  if (width <= 0 || height <= 0 || rect.w <= 0 || rect.h <= 0) {
    // The empty rectangle makes ScreenToOutput return nothing to draw, so a Scale after this
    // writes no pixels.
    rect_ = {rect.x, rect.y, 0, 0};
    return;
  }
  // Both axes need the same factor: 320 x 200 into 640 x 400 is copied at 2, while 640 x 600 goes
  // through the weights although each side divides evenly.
  if (rect.w % width == 0 && rect.h % height == 0 && rect.w / width == rect.h / height) {
    whole_ = factor_ = rect.w / width;
    return;
  }
  factor_ = std::max((rect.w + width - 1) / width, (rect.h + height - 1) / height);
  PlanAxis(width, rect.w, columns_, total_x_);
  PlanAxis(height, rect.h, rows_, total_y_);
  const uint64_t total = uint64_t{total_x_} * total_y_;
  const uint64_t largest = 255 * total + total / 2;  // a channel's sum before the division
  // The shift is the first at which 2^shift reaches largest * total. The magic number is rounded
  // up, and its error, multiplied by a sum up to largest, then stays below 1 / total, too little
  // to push the floor to the next value.
  shift_ = 0;
  while ((uint64_t{1} << shift_) < largest * total) ++shift_;
  magic_ = ((uint64_t{1} << shift_) + total - 1) / total;
  // The table limit is the tighter of the two, so weight totals up to 256 qualify. For 320 x 200
  // at 1000 x 625 the total is 8 * 8 = 64 and largest is 16352, so that size is packed.
  packed_ = largest < kLaneLimit && largest < kDivideTableLimit;
  divide_.clear();
  if (packed_) {
    divide_.resize(static_cast<size_t>(largest) + 1);
    // Rounding to nearest is built into the table, so ScalePacked looks up its plain sums without
    // adding half.
    for (uint64_t v = 0; v <= largest; ++v) divide_[v] = static_cast<uint8_t>((v + total / 2) / total);
  }
}

// With 320 pixels on 1000, picture pixel 1 reaches output pixels 3 to 6. Output 3 also averages
// picture pixel 0, so Scale needs the whole picture, not just the changed area.
OutputRect Scaler::ScreenToOutput(const ScreenRect& area) const {
  if (rect_.w <= 0 || rect_.h <= 0) return {rect_.x, rect_.y, 0, 0};
  const int x1 = std::clamp(area.x1, 0, width_ - 1), x2 = std::clamp(area.x2, 0, width_ - 1);
  const int y1 = std::clamp(area.y1, 0, height_ - 1), y2 = std::clamp(area.y2, 0, height_ - 1);
  if (x1 > x2 || y1 > y2) return {rect_.x, rect_.y, 0, 0};
  // The output pixels whose span meets picture pixels x1..x2 (and y1..y2).
  const auto first = [](int p, int out, int size) { return static_cast<int>(int64_t{p} * out / size); };
  // Rounded up, because an output pixel that is only partly covered changes too.
  const auto last = [](int p, int out, int size) {
    return static_cast<int>((int64_t{p + 1} * out + size - 1) / size) - 1;
  };
  const int ox1 = first(x1, rect_.w, width_), ox2 = last(x2, rect_.w, width_);
  const int oy1 = first(y1, rect_.h, height_), oy2 = last(y2, rect_.h, height_);
  return {rect_.x + ox1, rect_.y + oy1, ox2 - ox1 + 1, oy2 - oy1 + 1};
}

void Scaler::Scale(const uint32_t* picture, const ScreenRect& area, uint8_t* out, size_t pitch,
                   PixelOrder order) const {
  ScaleAny(picture, [](uint32_t v) { return v; }, area, out, pitch, order);
}

void Scaler::Scale(const uint8_t* picture, const uint32_t* colours, const ScreenRect& area, uint8_t* out,
                   size_t pitch, PixelOrder order) const {
  ScaleAny(picture, [colours](uint8_t v) { return colours[v]; }, area, out, pitch, order);
}

// Both picture kinds share this code: colour turns a stored pixel into 0xRRGGBB as it is read.
template <typename P, typename Colour>
void Scaler::ScaleAny(const P* picture, Colour colour, const ScreenRect& area, uint8_t* out, size_t pitch,
                      PixelOrder order) const {
  const OutputRect o = ScreenToOutput(area);
  if (o.w <= 0 || o.h <= 0) return;
  if (whole_ > 0) {
    const int k = whole_;
    // These divisions leave no remainder: at a whole factor ScreenToOutput starts and ends on
    // block edges.
    const int x1 = (o.x - rect_.x) / k, x2 = x1 + o.w / k - 1;
    const size_t bytes = static_cast<size_t>(o.w) * 4;
    for (int y = (o.y - rect_.y) / k, rows = o.h / k; rows > 0; ++y, --rows) {
      const P* in = picture + static_cast<size_t>(y) * width_;
      uint8_t* first = out + static_cast<size_t>(rect_.y + y * k) * pitch + static_cast<size_t>(o.x) * 4;
      auto* p = reinterpret_cast<uint32_t*>(first);
      if constexpr (std::is_same_v<P, uint32_t>) {
        if (k == 1 && order == PixelOrder::kXrgb) {
          std::memcpy(p, in + x1, bytes);
          continue;
        }
      }
      if (k == 1 && order == PixelOrder::kXrgb) {
        for (int x = x1; x <= x2; ++x) *p++ = colour(in[x]);
      } else {
        for (int x = x1; x <= x2; ++x) {
          const uint32_t v = Stored(colour(in[x]), order);
          for (int i = 0; i < k; ++i) *p++ = v;
        }
      }
      // The first line of the block is finished by now, so the other k - 1 lines are copies of it.
      // Just the area's own bytes are copied, leaving the rest of each line alone.
      for (int i = 1; i < k; ++i) std::memcpy(first + static_cast<size_t>(i) * pitch, first, bytes);
    }
    return;
  }
  if (packed_) {
    ScalePacked(picture, colour, o, out, pitch, order);
    return;
  }
  // Half the total, added before the division, rounds to the nearest value instead of down.
  const uint64_t half = (uint64_t{total_x_} * total_y_) / 2;
  for (int oy = o.y - rect_.y; oy < o.y - rect_.y + o.h; ++oy) {
    const Taps& ry = rows_[static_cast<size_t>(oy)];
    const uint32_t* wy = weights_.data() + ry.weight;
    const P* row0 = picture + static_cast<size_t>(ry.first) * width_;
    auto* p = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(rect_.y + oy) * pitch) + o.x;
    for (int ox = o.x - rect_.x; ox < o.x - rect_.x + o.w; ++ox) {
      const Taps& cx = columns_[static_cast<size_t>(ox)];
      // A single tap carries the full weight, so the average would be that pixel's own colour.
      if (ry.count == 1 && cx.count == 1) {  // inside one picture pixel
        *p++ = Stored(colour(row0[cx.first]), order);
        continue;
      }
      const uint32_t* wx = weights_.data() + cx.weight;
      // Blue's sum has to stay below 2^32, or it would carry into red.
      uint64_t rb = 0;  // red in bits 32..63, blue in 0..31
      uint64_t g = 0;
      const P* row = row0 + cx.first;
      for (int j = 0; j < ry.count; ++j, row += width_) {
        for (int i = 0; i < cx.count; ++i) {
          const uint64_t w = uint64_t{wx[i]} * wy[j];
          const uint32_t v = colour(row[i]);
          rb += w * ((uint64_t{(v >> 16) & 0xFF} << 32) | (v & 0xFF));
          g += w * ((v >> 8) & 0xFF);
        }
      }
      const uint32_t r8 = static_cast<uint32_t>((((rb >> 32) + half) * magic_) >> shift_);
      const uint32_t b8 = static_cast<uint32_t>((((rb & 0xFFFFFFFFu) + half) * magic_) >> shift_);
      const uint32_t g8 = static_cast<uint32_t>(((g + half) * magic_) >> shift_);
      *p++ = Stored((r8 << 16) | (g8 << 8) | b8, order);
    }
  }
}

// Works in two passes: each picture row is first summed across into one word per output column,
// then the rows of sums are weighted and added down. The scratch vectors belong to the Scaler, so
// two Scale calls on one object must not overlap in time, although the method is const.
template <typename P, typename Colour>
void Scaler::ScalePacked(const P* picture, Colour colour, const OutputRect& o, uint8_t* out, size_t pitch,
                         PixelOrder order) const {
  const int ox1 = o.x - rect_.x, ox2 = ox1 + o.w;  // output columns, relative, end excluded
  const int c1 = columns_[static_cast<size_t>(ox1)].first;
  const Taps& last = columns_[static_cast<size_t>(ox2 - 1)];
  const int c2 = last.first + last.count;  // picture columns used, end excluded
  // A few rows of horizontal sums, each kept in the slot of its picture row
  // modulo the slot count, so that consecutive output rows share them.
  int slots = 1;
  // With as many slots as the tallest output row needs, the consecutive picture rows it averages
  // fall into different slots and do not overwrite each other.
  for (int oy = o.y - rect_.y; oy < o.y - rect_.y + o.h; ++oy) slots = std::max(slots, rows_[static_cast<size_t>(oy)].count);
  sums_.resize(static_cast<size_t>(slots) * static_cast<size_t>(o.w));
  // Emptied on each call, since the picture may have changed since the last one.
  sum_rows_.assign(static_cast<size_t>(slots), -1);
  expanded_.resize(static_cast<size_t>(c2 - c1));
  // Returns the horizontal sums of one picture row, working them out only if its slot holds
  // another row.
  const auto sums_of = [&](int row) -> const uint64_t* {
    const size_t slot = static_cast<size_t>(row % slots);
    uint64_t* h = sums_.data() + slot * static_cast<size_t>(o.w);
    if (sum_rows_[slot] == row) return h;
    sum_rows_[slot] = row;
    const P* in = picture + static_cast<size_t>(row) * width_;
    for (int c = c1; c < c2; ++c) expanded_[static_cast<size_t>(c - c1)] = Expanded(colour(in[c]));
    for (int ox = ox1; ox < ox2; ++ox) {
      const Taps& t = columns_[static_cast<size_t>(ox)];
      const uint32_t* w = weights_.data() + t.weight;
      // Taps count from the picture's left edge, but expanded_ starts at column c1.
      const uint64_t* e = expanded_.data() + (t.first - c1);
      uint64_t sum = w[0] * e[0];
      if (t.count > 1) {
        sum += w[1] * e[1];
        for (int i = 2; i < t.count; ++i) sum += w[i] * e[i];
      }
      h[ox - ox1] = sum;
    }
    return h;
  };
  const uint8_t* divide = divide_.data();
  const uint32_t* inside_row = nullptr;  // the last output row inside one picture row
  int inside_of = -1;                   // and that picture row
  for (int oy = o.y - rect_.y; oy < o.y - rect_.y + o.h; ++oy) {
    const Taps& t = rows_[static_cast<size_t>(oy)];
    auto* p = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(rect_.y + oy) * pitch) + o.x;
    // At 200 rows on 625, output rows 0 to 2 lie inside picture row 0: the first is worked out,
    // the next two are copied from the output already written.
    if (t.count == 1) {
      // Output rows inside the same picture row are the same.
      if (inside_of == t.first) {
        std::memcpy(p, inside_row, static_cast<size_t>(o.w) * 4);
        continue;
      }
      inside_of = t.first;
      inside_row = p;
    }
    const uint32_t* wy = weights_.data() + t.weight;
    const uint64_t* h[8];
    const int count = std::min(t.count, 8);
    for (int j = 0; j < count; ++j) h[j] = sums_of(t.first + j);
    // Flat areas give runs of the same sum: the last one's pixel is kept.
    uint64_t last_sum = ~uint64_t{0};
    // The starting sum has bit 63 set, above the three lanes, so no real sum matches it and the
    // first pixel is looked up.
    uint32_t last_pixel = 0;
    const auto store = [&](int i, uint64_t v) {
      if (v != last_sum) {
        last_sum = v;
        last_pixel = Stored((uint32_t{divide[(v >> (2 * kLane)) & kLaneMask]} << 16) |
                                (uint32_t{divide[(v >> kLane) & kLaneMask]} << 8) | divide[v & kLaneMask],
                            order);
      }
      p[i] = last_pixel;
    };
    // One or two rows, as every scale above 1 gives, spelt out.
    if (count == 1) {
      const uint64_t w0 = wy[0];
      for (int i = 0; i < o.w; ++i) store(i, w0 * h[0][i]);
    } else if (count == 2) {
      const uint64_t w0 = wy[0], w1 = wy[1];
      for (int i = 0; i < o.w; ++i) store(i, w0 * h[0][i] + w1 * h[1][i]);
    } else {
      // Reached when shrinking: 5 rows on 3 make the middle output row average picture rows 1, 2
      // and 3 with weights 1, 3 and 1.
      for (int i = 0; i < o.w; ++i) {
        uint64_t v = 0;
        for (int j = 0; j < count; ++j) v += wy[j] * h[j][i];
        store(i, v);
      }
    }
  }
}

// Gives (0, 0) while nothing is planned.
void Scaler::OutputToScreen(int out_x, int out_y, int& x, int& y) const {
  ::OutputToScreen(rect_, width_, height_, out_x, out_y, x, y);
}

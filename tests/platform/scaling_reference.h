#pragma once
// The sharp scale by its definition, slowly: the picture copied up by the
// smallest whole factor at or above the target, then each output pixel the
// average of the copy's pixels under it, weighted by the part of each it covers,
// rounded to the nearest value (halves up).
#include <algorithm>
#include <cstdint>
#include <vector>

inline std::vector<uint32_t> ReferenceScale(const std::vector<uint32_t>& picture, int width, int height, int out_w,
                                            int out_h) {
  const int k = std::max((out_w + width - 1) / width, (out_h + height - 1) / height);
  const int64_t cw = int64_t{width} * k, ch = int64_t{height} * k;
  std::vector<uint32_t> copy(static_cast<size_t>(cw * ch));
  for (int64_t y = 0; y < ch; ++y)
    for (int64_t x = 0; x < cw; ++x) copy[static_cast<size_t>(y * cw + x)] = picture[(y / k) * width + x / k];
  // Copy pixel X spans [X * out, (X + 1) * out); output pixel o spans [o * c, (o + 1) * c).
  const auto overlap = [](int64_t o, int64_t c, int64_t X, int64_t out) {
    return std::max<int64_t>(0, std::min((o + 1) * c, (X + 1) * out) - std::max(o * c, X * out));
  };
  std::vector<uint32_t> scaled(static_cast<size_t>(out_w) * out_h);
  const int64_t total = cw * ch;
  for (int oy = 0; oy < out_h; ++oy) {
    for (int ox = 0; ox < out_w; ++ox) {
      int64_t sum[3] = {0, 0, 0};
      for (int64_t Y = oy * ch / out_h; Y < ch && Y * out_h < (oy + 1) * ch; ++Y) {
        const int64_t wy = overlap(oy, ch, Y, out_h);
        for (int64_t X = ox * cw / out_w; X < cw && X * out_w < (ox + 1) * cw; ++X) {
          const int64_t w = wy * overlap(ox, cw, X, out_w);
          const uint32_t v = copy[static_cast<size_t>(Y * cw + X)];
          sum[0] += w * ((v >> 16) & 0xFF);
          sum[1] += w * ((v >> 8) & 0xFF);
          sum[2] += w * (v & 0xFF);
        }
      }
      uint32_t v = 0;
      for (const int64_t s : sum) v = (v << 8) | static_cast<uint32_t>((s + total / 2) / total);
      scaled[static_cast<size_t>(oy) * out_w + ox] = v;
    }
  }
  return scaled;
}

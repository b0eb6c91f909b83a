#include "platform/displays/present_frame.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Unchanged pixels a run of one row spans rather than being cut in two.
constexpr int kJoin = 8;
// A run joins the area above it while the area stays at most twice its
// changed pixels (and a few more): thin slanted lines give chains of small
// areas, blocks and text give one.
constexpr int64_t kSlack = 8;

// The 16 x 16 pointer's place, clipped to the screen; false when hidden.
bool PointerArea(const MouseCursorImage& image, int width, int height, ScreenRect& r) {
  if (!image.visible) return false;
  r = {std::max(0, image.x - image.hot_x), std::max(0, image.y - image.hot_y),
       std::min(width - 1, image.x - image.hot_x + 15), std::min(height - 1, image.y - image.hot_y + 15)};
  return r.x1 <= r.x2 && r.y1 <= r.y2;
}

uint64_t Word(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The screen holds palette indices in its low four bits.
constexpr uint8_t kIndexBits = 0x0F;
constexpr uint64_t kIndexWord = 0x0F0F0F0F0F0F0F0Full;

void CopyIndices(uint8_t* to, const uint8_t* from, size_t count) {
  for (size_t i = 0; i < count; ++i) to[i] = from[i] & kIndexBits;
}

}  // namespace

// Takes b into a when the union stays at most twice their changed pixels.
bool PresentFrame::Join(Growing& a, const Growing& b) {
  const ScreenRect u{std::min(a.r.x1, b.r.x1), std::min(a.r.y1, b.r.y1), std::max(a.r.x2, b.r.x2),
                     std::max(a.r.y2, b.r.y2)};
  const int64_t filled = a.filled + b.filled;
  if (u.Area() > 2 * filled + kSlack) return false;
  a = {u, filled};
  return true;
}

bool PointerChanged(const MouseCursorImage& presented) {
  const MouseCursorImage now = MouseDriverCursor();
  if (now.visible != presented.visible) return true;
  if (!now.visible) return false;
  return now.x != presented.x || now.y != presented.y || now.hot_x != presented.hot_x ||
         now.hot_y != presented.hot_y || std::memcmp(now.masks, presented.masks, sizeof now.masks) != 0;
}

const uint32_t* PresentFrame::Colours() {
  static const auto colours = [] {
    std::array<uint32_t, kColourCodes> c{};
    for (int i = 0; i < 16; ++i) {
      c[static_cast<size_t>(i)] = kPalette[i];
      c[static_cast<size_t>(i + kInverted)] = kPalette[i] ^ 0xFFFFFFu;
    }
    return c;
  }();
  return colours.data();
}

void PresentFrame::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  shown_.assign(static_cast<size_t>(width_) * height_, 0);
  painted_ = {0, 0, -1, -1};
}

void PresentFrame::LiftPointer() {
  const int w = painted_.x2 - painted_.x1 + 1;
  for (int y = painted_.y1; y <= painted_.y2; ++y) {
    std::memcpy(shown_.data() + static_cast<size_t>(y) * width_ + painted_.x1,
                under_ + static_cast<size_t>(y - painted_.y1) * 16, static_cast<size_t>(std::max(w, 0)));
  }
  painted_ = {0, 0, -1, -1};
}

void PresentFrame::PaintPointer(const MouseCursorImage& image) {
  if (!PointerArea(image, width_, height_, painted_)) {
    painted_ = {0, 0, -1, -1};
    return;
  }
  const int left = image.x - image.hot_x, top = image.y - image.hot_y;
  for (int y = painted_.y1; y <= painted_.y2; ++y) {
    uint8_t* row = shown_.data() + static_cast<size_t>(y) * width_;
    uint8_t* under = under_ + static_cast<size_t>(y - painted_.y1) * 16;
    const int line = y - top;
    for (int x = painted_.x1; x <= painted_.x2; ++x) {
      const uint16_t bit = static_cast<uint16_t>(0x8000 >> (x - left));
      uint8_t& code = row[x];
      under[x - painted_.x1] = code;
      // As the driver: (screen AND screen mask) XOR cursor mask.
      if (!(image.masks[line] & bit)) code = 0;
      if (image.masks[16 + line] & bit) code ^= kInverted;
    }
  }
}

std::span<const ScreenRect> PresentFrame::Prepare(const Screen& screen, bool whole, const MouseCursorImage& before,
                                                  const MouseCursorImage& now) {
  areas_.clear();
  LiftPointer();
  if (whole) {
    CopyIndices(shown_.data(), screen.Data(), shown_.size());
    areas_.push_back({0, 0, width_ - 1, height_ - 1});
  } else {
    if (!narrow_ || !Narrow(screen)) {
      for (const ScreenRect& r : screen.ChangedRects()) {
        areas_.push_back(r);
        for (int y = r.y1; y <= r.y2; ++y) {
          const size_t row = static_cast<size_t>(y) * width_ + static_cast<size_t>(r.x1);
          CopyIndices(shown_.data() + row, screen.Data() + row, static_cast<size_t>(r.x2 - r.x1 + 1));
        }
      }
    }
    ScreenRect r;
    if (PointerArea(before, width_, height_, r)) areas_.push_back(r);
    if (PointerArea(now, width_, height_, r)) areas_.push_back(r);
  }
  PaintPointer(now);
  return areas_;
}

bool PresentFrame::Narrow(const Screen& screen) {
  runs_.clear();
  const uint8_t* pixels = screen.Data();
  for (const ScreenRect& r : screen.ChangedRects()) {
    for (int y = r.y1; y <= r.y2; ++y) {
      const size_t row = static_cast<size_t>(y) * width_;
      const uint8_t* now = pixels + row;
      uint8_t* was = shown_.data() + row;
      int x = r.x1;
      while (x <= r.x2) {
        while (x + 8 <= r.x2 + 1 && (Word(now + x) & kIndexWord) == Word(was + x)) x += 8;
        while (x <= r.x2 && (now[x] & kIndexBits) == was[x]) ++x;
        if (x > r.x2) break;
        const int first = x;
        int last = x;
        for (++x; x <= r.x2 && x - last <= kJoin; ++x) {
          if ((now[x] & kIndexBits) != was[x]) last = x;
        }
        // Copied at once: where marked areas overlap, the second finds nothing.
        CopyIndices(was + first, now + first, static_cast<size_t>(last - first + 1));
        runs_.push_back({y, first, last});
        x = last + 1;
      }
    }
  }
  std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.y != b.y ? a.y < b.y : a.x1 < b.x1; });
  // Rows from the top: each run grows an area that ends on the row above (or
  // on this row) and lies within kJoin of it, or starts one.
  open_.clear();
  done_.clear();
  int row = -1;
  for (const Run& run : runs_) {
    if (run.y != row) {
      // Areas that end above the row before grow no more.
      row = run.y;
      std::erase_if(open_, [&](const Growing& g) {
        if (g.r.y2 >= row - 1) return false;
        done_.push_back(g);
        return true;
      });
    }
    const Growing piece{{run.x1, run.y, run.x2, run.y}, run.x2 - run.x1 + 1};
    bool joined = false;
    for (Growing& g : open_) {
      if (g.r.x1 - kJoin > run.x2 || run.x1 > g.r.x2 + kJoin) continue;
      joined = Join(g, piece);
      if (joined) break;
    }
    if (!joined) open_.push_back(piece);
    if (done_.size() + open_.size() > kMaxNarrowed) return false;
  }
  done_.insert(done_.end(), open_.begin(), open_.end());
  // Pieces of one shape (the letters of a line, an outline's rows) that grew
  // apart: each area takes in those starting beside it or below it.
  std::sort(done_.begin(), done_.end(), [](const Growing& a, const Growing& b) { return a.r.y1 < b.r.y1; });
  for (size_t i = 0; i < done_.size(); ++i) {
    if (done_[i].filled == 0) continue;
    for (bool grew = true; grew;) {  // a grown area may now take in those it passed
      grew = false;
      for (size_t j = i + 1; j < done_.size() && done_[j].r.y1 <= done_[i].r.y2 + 1; ++j) {
        if (done_[j].filled != 0 && Join(done_[i], done_[j])) {
          done_[j].filled = 0;
          grew = true;
        }
      }
    }
    areas_.push_back(done_[i].r);
  }
  return true;
}

#pragma once
// What a display sends at a present, worked out once for every backend.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/pc/mouse_driver.h"
#include "platform/graphics/screen.h"

// Whether the pointer looks or stands otherwise than when it was last presented.
bool PointerChanged(const MouseCursorImage& presented);

// The picture as last presented, and the areas of the screen to send next.
class PresentFrame {
 public:
  // How the areas are worked out: as the program marked them, or narrowed to
  // the pixels that differ from the presented picture (a line across the
  // screen then sends a thin chain of small areas, not its whole box).
  enum class Areas { kMarked, kNarrowed };
  // More narrowed areas than this cost more than they save: the marked ones go.
  static constexpr size_t kMaxNarrowed = 1024;

  // Colour codes of the picture: the 16 palette colours, then each of them
  // with the pointer's inverting bits over it (0xRRGGBB XOR 0xFFFFFF).
  static constexpr int kColourCodes = 32;
  static constexpr uint8_t kInverted = 16;

  explicit PresentFrame(Areas areas) : narrow_(areas == Areas::kNarrowed) {}
  // A black picture of this size, nothing presented yet.
  void Resize(int width, int height);
  // The picture as presented, the pointer painted over the screen: one colour
  // code a pixel, row after row; Colours()[code] is its 0xRRGGBB.
  const uint8_t* Picture() const { return shown_.data(); }
  static const uint32_t* Colours();

  // The areas to send: the whole screen, or what the program drew plus the
  // pointer's place before and now (drawn afresh, since the pointer is painted
  // over the picture). Brings Picture() up to date with the screen and the
  // pointer. The screen must have this frame's size.
  std::span<const ScreenRect> Prepare(const Screen& screen, bool whole, const MouseCursorImage& before,
                                      const MouseCursorImage& now);

 private:
  struct Run {
    int y, x1, x2;
  };
  // Finds where the screen differs from shown_ inside the marked areas, copies
  // those pixels into shown_ and appends the areas that cover them; false (and
  // nothing appended) when they would be too many.
  bool Narrow(const Screen& screen);
  // Takes the pointer off shown_ (what was under it back), and paints it on.
  void LiftPointer();
  void PaintPointer(const MouseCursorImage& image);

  bool narrow_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> shown_;  // colour codes as last presented
  // Where the pointer is painted on shown_ (empty when it is not), and the
  // codes under it.
  ScreenRect painted_{0, 0, -1, -1};
  uint8_t under_[16 * 16] = {};
  std::vector<ScreenRect> areas_;
  // Scratch for Narrow: the differing runs, and the areas still growing down.
  struct Growing {
    ScreenRect r;
    int64_t filled;  // pixels of its runs
  };
  static bool Join(Growing& a, const Growing& b);
  std::vector<Run> runs_;
  std::vector<Growing> open_, done_;
};

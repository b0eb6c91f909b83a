#pragma once
// A copy of a screen rectangle in horizontal bands, kept in off-screen storage.
// Destroying it puts the pixels back. A copy that finds no storage, or whose
// storage fails, holds nothing: what it covered is then repainted instead.
#include <cstdint>

#include "storage/storage.h"
#include "views/view.h"

constexpr uint32_t MaxBandBytes = 65528;
constexpr int kMaxBands = 32;

struct BandRecord {
  uint16_t Size;  // ImageSize of the band
  int16_t Top;
};

// Set when a copy could not put back what it covered (none could be made, written
// or read back): the event loops then repaint the whole screen (RedrawAll), which
// clears it.
extern bool ScreenRepaintDue;
// Full repaints of the screen so far (RedrawAll counts them). A copy taken before
// the latest one no longer holds what now lies under its view.
extern uint32_t ScreenRepaints;

class ScreenSave {
 public:
  // Copies the view's rectangle (one pixel more on every side with widen). No
  // storage for it, or a band that cannot be written, leaves the copy empty.
  ScreenSave(const View* view, bool widen);
  // Puts the pixels back, or sets ScreenRepaintDue when the copy holds nothing or
  // cannot be read back (a failed medium, or no heap for a band's buffer). Never
  // ends the program: it runs while windows close, also as the program ends.
  ~ScreenSave();
  ScreenSave(const ScreenSave&) = delete;
  ScreenSave& operator=(const ScreenSave&) = delete;

  // Lets the copy go without putting anything back: what it covers is being
  // drawn anew.
  void Discard();
  // Whether the copy holds the pixels it covered.
  bool Holds() const { return Medium != nullptr; }
  // Whether the screen was repainted since the copy was taken.
  bool Stale() const { return TakenAt != ScreenRepaints; }

  Storage* Medium = nullptr;  // owned; nullptr when the copy holds nothing
  int16_t Left = 0;
  BandRecord* Bands[kMaxBands + 1] = {};  // owned, used from index 1
  uint8_t BandCount = 0;
  uint32_t TakenAt = 0;  // ScreenRepaints when the copy was taken

 private:
  // Gives back the storage and the band records.
  void Release();
  bool discarded_ = false;
};

// The copy a view keeps of what lies under it, before the view is drawn: a copy
// taken before the latest repaint of the whole screen is let go (what it held was
// drawn anew), and a new one is taken where none is held.
void RenewScreenSave(ScreenSave*& save, const View* view, bool widen);

#pragma once
// A copy of a screen rectangle in horizontal bands, kept in off-screen storage.
// Destroying it puts the pixels back.
#include <cstdint>

#include "storage/storage.h"
#include "views/view.h"

constexpr uint32_t MaxBandBytes = 65528;
constexpr int MaxBands = 32;

struct BandRecord {
  uint16_t Size;  // ImageSize of the band
  int16_t Top;
};

class ScreenSave {
 public:
  // Copies the view's rectangle (one pixel more on every side with widen);
  // run-time error 203 when no storage can hold it.
  ScreenSave(const View* view, bool widen);
  ~ScreenSave();  // restores the screen
  ScreenSave(const ScreenSave&) = delete;
  ScreenSave& operator=(const ScreenSave&) = delete;

  Storage* Medium = nullptr;  // owned
  int16_t Left = 0;
  BandRecord* Bands[MaxBands + 1] = {};  // owned, used from index 1
  uint8_t BandCount = 0;
};

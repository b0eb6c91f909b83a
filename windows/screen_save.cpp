#include "windows/screen_save.h"

#include "platform/graphics/graph.h"
#include "platform/pc/heap.h"
#include "views/mouse.h"

bool ScreenRepaintDue = false;
uint32_t ScreenRepaints = 0;

ScreenSave::ScreenSave(const View* view, bool widen) : TakenAt(ScreenRepaints) {
  HideMouse();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), false);
  const int grow = widen ? 1 : 0;
  const int left = view->OriginX - grow;
  const int right = view->OriginX + view->Width + grow;
  const int top = view->OriginY - grow;
  const int bottom = view->OriginY + view->Height + grow;
  Left = static_cast<int16_t>(left);
  uint32_t total = 0;
  int ends[kMaxBands + 1] = {};
  const unsigned row_bytes = top <= bottom ? ImageSize(left, top, right, top) : 0;
  if (row_bytes != 0) {
    const uint32_t rows_per_band = MaxBandBytes / row_bytes;
    int start = top;
    for (uint32_t k = 1; BandCount < kMaxBands; ++k) {
      const int64_t band_end = static_cast<int64_t>(top) + k * rows_per_band;
      const int end = band_end < bottom ? static_cast<int>(band_end) : bottom;
      auto* band = new BandRecord{static_cast<uint16_t>(ImageSize(left, start, right, end)),
                                  static_cast<int16_t>(start)};
      Bands[++BandCount] = band;
      ends[BandCount] = end;
      total += band->Size;
      if (end == bottom) break;
      start = end + 1;
    }
  }
  // No storage is no copy, not the end of the program: the window works all the
  // same and what it covers is repainted when it goes.
  Medium = NewStorage(static_cast<int32_t>(total), static_cast<int32_t>(total));
  try {
    for (int i = 1; i <= BandCount && Medium != nullptr; ++i) {
      const BandRecord& band = *Bands[i];
      if (band.Size == 0) continue;
      void* buffer = GetMem(band.Size);  // run-time error 203 when the heap is exhausted
      GetImage(left, band.Top, right, ends[i], buffer);
      Medium->Write(buffer, band.Size);
      FreeMem(buffer, band.Size);
      // A full disk: the part written is of no use, and its room goes back now.
      if (Medium->Status != errNone) Release();
    }
  } catch (...) {
    Release();
    ShowMouse();
    throw;
  }
  if (Medium == nullptr) Release();
  ShowMouse();
}

ScreenSave::~ScreenSave() {
  if (Medium == nullptr) {
    if (!discarded_) ScreenRepaintDue = true;
    return;
  }
  HideMouse();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), false);
  // Nothing may leave a destructor: a band that finds no heap for its way back,
  // like a medium that fails, is left to the repaint.
  bool put_back = true;
  try {
    Medium->Seek(0);
    for (int i = 1; i <= BandCount; ++i) {
      const BandRecord& band = *Bands[i];
      if (band.Size == 0) continue;
      void* buffer = TryGetMem(band.Size);
      if (buffer == nullptr) {
        put_back = false;
        break;
      }
      Medium->Read(buffer, band.Size);
      // A medium that failed gives zero bytes, not a picture: the repaint draws it.
      if (Medium->Status == errNone) PutImage(Left, band.Top, buffer, NormalPut);
      FreeMem(buffer, band.Size);
    }
  } catch (...) {
    put_back = false;
  }
  if (!put_back || Medium->Status != errNone) ScreenRepaintDue = true;
  Release();
  ShowMouse();
}

void ScreenSave::Discard() {
  Release();
  discarded_ = true;
}

void ScreenSave::Release() {
  if (Medium != nullptr) Medium->Done(true);
  Medium = nullptr;
  for (int i = 1; i <= BandCount; ++i) {
    delete Bands[i];
    Bands[i] = nullptr;
  }
  BandCount = 0;
}

void RenewScreenSave(ScreenSave*& save, const View* view, bool widen) {
  if (save != nullptr && save->Stale()) {
    save->Discard();
    delete save;
    save = nullptr;
  }
  if (save == nullptr) save = new ScreenSave(view, widen);
}

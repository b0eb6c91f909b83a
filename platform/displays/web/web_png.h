#pragma once
// The page's screenshots: the screen as a PNG file the browser downloads.
#include <cstdint>
#include <vector>

// width x height pixels (0xRRGGBB), row after row, as an 8-bit RGB PNG file's
// bytes; empty for no pixels.
std::vector<uint8_t> EncodePng(const uint32_t* rgb, int width, int height);

// Offers the screen as it is now to the browser as a download (QZLABY000.png,
// then 001, ... for the visit); false when there is no screen.
bool OfferScreenshot();

// The page takes no snapshots into files (the desktop's libpng writer is not
// built here); its screenshot key hands the browser the screen's pixels, which
// the browser's own PNG encoder turns into a download.
#include "platform/graphics/png_writer.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/displays/web/web_png.h"
#include "platform/graphics/screen.h"
#include "platform/pc/dos.h"

extern "C" {
// Offers width x height RGBA pixels at rgba to the browser as a PNG download
// of that name (web_display.js).
void web_download_png(const char* name, const uint8_t* rgba, int width, int height);
}

bool WritePng(const std::string&, const uint32_t*, int, int) { return false; }
bool WritePngTo(int fd, const uint32_t*, int, int) {
  if (fd >= 0) close(fd);
  return false;
}
bool WritePngWithAlpha(const std::string&, const uint32_t*, int, int) { return false; }

namespace {

int shots = 0;  // screenshots offered in this visit

}  // namespace

bool OfferScreenshot() {
  const Screen& screen = TheScreen();
  if (screen.Width() <= 0 || screen.Height() <= 0) return false;
  std::vector<uint32_t> rgb(static_cast<size_t>(screen.Width()) * screen.Height());
  ScreenToRgb(screen, rgb.data());
  std::vector<uint8_t> rgba(rgb.size() * 4);
  for (size_t i = 0; i < rgb.size(); ++i) {
    rgba[i * 4] = static_cast<uint8_t>(rgb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(rgb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(rgb[i]);
    rgba[i * 4 + 3] = 0xFF;
  }
  std::string name = ProgramPath();
  name = name.substr(name.rfind('/') + 1);
  if (name.empty()) name = "screen";
  const int number = shots++ % 1000;
  name += static_cast<char>('0' + number / 100);
  name += static_cast<char>('0' + number / 10 % 10);
  name += static_cast<char>('0' + number % 10);
  name += ".png";
  web_download_png(name.c_str(), rgba.data(), screen.Width(), screen.Height());
  return true;
}

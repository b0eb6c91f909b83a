// Reads a window's pixels back from its X server, as a test that drives the
// real window sees them.
//   x_window_pixel WINDOW X Y              prints the pixel as RRGGBB
//   x_window_pixel WINDOW X Y RRGGBB SECS  waits until the pixel has that colour
//                                          (exit code 1 if it has not within SECS)
//   x_window_pixel WINDOW --ppm FILE       writes the whole window as a PPM picture
// WINDOW is decimal or 0x hexadecimal; DISPLAY names the server.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool Number(const char* text, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 0);
  return end != text && *end == '\0';
}

// The image's pixel (x, y) as 0xRRGGBB.
long Rgb(XImage* image, int x, int y) {
  const unsigned long p = XGetPixel(image, x, y);
  const auto channel = [p](unsigned long mask) {
    if (mask == 0) return 0ul;
    int shift = 0;
    while ((mask & 1) == 0) {
      mask >>= 1;
      ++shift;
    }
    return ((p >> shift) & mask) * 255 / mask;
  };
  return static_cast<long>(channel(image->red_mask) << 16 | channel(image->green_mask) << 8 |
                           channel(image->blue_mask));
}

// The pixel as 0xRRGGBB, or -1 when the window cannot be read.
long Pixel(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  const long rgb = Rgb(image, 0, 0);
  XDestroyImage(image);
  return rgb;
}

// The whole window in one request, so that a test can read pictures often.
int WritePpm(Display* display, Window window, const char* path) {
  XWindowAttributes a;
  if (XGetWindowAttributes(display, window, &a) == 0) return 1;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return 1;
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) {
    XDestroyImage(image);
    return 1;
  }
  std::fprintf(f, "P6\n%d %d\n255\n", a.width, a.height);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const long rgb = Rgb(image, x, y);
      const unsigned char c[3] = {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                  static_cast<unsigned char>(rgb)};
      std::fwrite(c, 1, 3, f);
    }
  }
  XDestroyImage(image);
  return std::fclose(f) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  long window = 0, x = 0, y = 0, want = 0, seconds = 0;
  const bool ppm = argc == 4 && std::strcmp(argv[2], "--ppm") == 0;
  const bool print = argc == 4 && !ppm;
  const bool wait = argc == 6;
  if ((!ppm && !print && !wait) || !Number(argv[1], window) || window <= 0 ||
      (!ppm && (!Number(argv[2], x) || !Number(argv[3], y))) ||
      (wait && (!Number((std::string("0x") + argv[4]).c_str(), want) || !Number(argv[5], seconds)))) {
    std::fprintf(stderr, "usage: %s WINDOW X Y [RRGGBB SECONDS] | WINDOW --ppm FILE\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: no X server\n", argv[0]);
    return 2;
  }
  const auto w = static_cast<Window>(window);
  if (ppm) return WritePpm(display, w, argv[3]);
  long got = Pixel(display, w, static_cast<int>(x), static_cast<int>(y));
  if (print) {
    std::printf("%06lX\n", got);
    return got >= 0 ? 0 : 1;
  }
  // Looked at every 10 ms until the bound: the picture arrives when the program draws it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (got != want && std::chrono::steady_clock::now() < until) {
    poll(nullptr, 0, 10);
    got = Pixel(display, w, static_cast<int>(x), static_cast<int>(y));
  }
  if (got == want) return 0;
  std::fprintf(stderr, "%s: pixel (%ld, %ld) is %06lX, not %06lX\n", argv[0], x, y, got, want);
  return 1;
}

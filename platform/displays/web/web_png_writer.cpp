// The web page takes no snapshots of its own (the browser shows the canvas), so
// it goes without libpng.
#include "platform/graphics/png_writer.h"

#include <unistd.h>

bool WritePng(const std::string&, const uint32_t*, int, int) { return false; }
bool WritePngTo(int fd, const uint32_t*, int, int) {
  if (fd >= 0) close(fd);
  return false;
}
bool WritePngWithAlpha(const std::string&, const uint32_t*, int, int) { return false; }

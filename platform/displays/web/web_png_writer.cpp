// The web page takes no snapshots of its own (the browser shows the canvas), so
// it goes without libpng.
#include "platform/graphics/png_writer.h"

bool WritePng(const std::string&, const uint32_t*, int, int) { return false; }
bool WritePngWithAlpha(const std::string&, const uint32_t*, int, int) { return false; }

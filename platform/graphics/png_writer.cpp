/*
 * Turns an array of 32-bit pixels into an 8-bit RGB or RGBA PNG through libpng. The two path
 * functions share Write, which checks the arguments, opens the file and removes it again if
 * writing fails; the descriptor function wraps its descriptor in a stream and leaves partial
 * output in place. Both routes meet in WriteFile, which unpacks the pixels, hands row pointers to
 * WriteRows and closes the stream whatever the outcome.
 */
#include "platform/graphics/png_writer.h"

#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {

// Fills the libpng structures and writes; false on any libpng error. Kept free of
// objects with destructors, since libpng reports errors by longjmp.
bool WriteRows(FILE* file, png_bytep* rows, int width, int height, bool alpha) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // An error in the libpng calls below lands here with a nonzero value. Both pointers are set
  // before this point and not changed until the cleanup, so they are still valid after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The pixels as 8-bit channels, red first, into the open file, which it closes.
bool WriteFile(FILE* file, const uint32_t* pixels, int width, int height, bool alpha) {
  const size_t channels = alpha ? 4 : 3;
  std::vector<png_byte> bytes(static_cast<size_t>(width) * height * channels);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    png_byte* p = &bytes[channels * i];
    // Shifting makes the result independent of the host's byte order: 0xAA5500 becomes AA, 55, 00.
    p[0] = static_cast<png_byte>(pixels[i] >> 16);
    p[1] = static_cast<png_byte>(pixels[i] >> 8);
    p[2] = static_cast<png_byte>(pixels[i]);
    if (alpha) p[3] = static_cast<png_byte>(pixels[i] >> 24);
  }
  for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = &bytes[static_cast<size_t>(y) * width * channels];
  const bool written = WriteRows(file, rows.data(), width, height, alpha);
  // Buffered bytes may reach the file only now, so a failed close counts as a failed write.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

bool Write(const std::string& path, const uint32_t* pixels, int width, int height, bool alpha) {
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  if (!WriteFile(file, pixels, width, height, alpha)) {
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* rgb, int width, int height) {
  return Write(path, rgb, width, height, false);
}

bool WritePngTo(int fd, const uint32_t* rgb, int width, int height) {
  FILE* file = rgb != nullptr && width > 0 && height > 0 ? fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    // A failed fdopen leaves the descriptor open, and this function owns it even then.
    if (fd >= 0) close(fd);
    return false;
  }
  return WriteFile(file, rgb, width, height, false);
}

bool WritePngWithAlpha(const std::string& path, const uint32_t* argb, int width, int height) {
  return Write(path, argb, width, height, true);
}
